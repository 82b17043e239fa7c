/*
 * Builds JSON objects as text, member by member, because the order has to survive and a
 * QJsonObject would lose it. Each value passes through jsonValueText, which refuses numbers that
 * are not finite, and its text is appended to m_members. A refusal is remembered in the object
 * rather than reported by add, so calls can be chained and only text() has to be checked at the
 * end.
 */
#include "Document/File/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>

bool holdsOnlyFiniteNumbers(const QJsonValue& value) {
    if (value.isDouble()) {
        // Checked before writing, since JSON has no form for infinity or NaN.
        return std::isfinite(value.toDouble());
    }
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(),
                           [](const QJsonValue& item) { return holdsOnlyFiniteNumbers(item); });
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        return std::all_of(object.begin(), object.end(),
                           [](const QJsonValue& member) { return holdsOnlyFiniteNumbers(member); });
    }
    // Strings, booleans and null hold no number; an empty array or object passes above as well.
    return true;
}

std::optional<QByteArray> jsonValueText(const QJsonValue& value) {
    if (!holdsOnlyFiniteNumbers(value)) {
        return std::nullopt;
    }
    // Qt writes a lone value only inside a document: wrap it in an array and take the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The value 5 is written as "[5]", three bytes, of which the one in the middle is kept.
    return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray jsonArrayText(const QList<QByteArray>& itemTexts) {
    QByteArray text = "[";
    for (qsizetype i = 0; i < itemTexts.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += itemTexts[i];
    }
    return text + ']';
}

// Expects valueText to be finished JSON, as it is not escaped or checked here. The key goes
// through jsonValueText to be quoted and escaped; a string holds no number, so that result can be
// dereferenced. Adding "a" with 1 and then "b" with true leaves "a":1,"b":true in m_members.
void OrderedJsonObject::addMember(const QString& key, const QByteArray& valueText) {
    if (!m_members.isEmpty()) {
        m_members += ',';
    }
    m_members += *jsonValueText(key) + ':' + valueText;
}

OrderedJsonObject& OrderedJsonObject::add(const QString& key, const QJsonValue& value) {
    if (const std::optional<QByteArray> valueText = jsonValueText(value)) {
        addMember(key, *valueText);
    } else {
        // Nothing sets this back, so one refused value leaves the whole object without text,
        // whatever is added later.
        m_writable = false;
    }
    return *this;
}

// The inner object is copied in as text at this moment; members added to it afterwards do not
// reach this one. An inner object without text makes this one unwritable too, which carries the
// refusal up through each level.
OrderedJsonObject& OrderedJsonObject::add(const QString& key, const OrderedJsonObject& object) {
    if (const std::optional<QByteArray> valueText = object.text()) {
        addMember(key, *valueText);
    } else {
        m_writable = false;
    }
    return *this;
}

OrderedJsonObject OrderedJsonObject::fromObject(const QJsonObject& object,
                                                std::initializer_list<const char*> order) {
    OrderedJsonObject ordered;
    for (const char* key : order) {
        const QString name = QLatin1String(key);
        if (object.contains(name)) {
            ordered.add(name, object.value(name));
        }
    }
    return ordered;
}

std::optional<QByteArray> OrderedJsonObject::text() const {
    if (!m_writable) {
        return std::nullopt;
    }
    return '{' + m_members + '}';
}

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>

// Compact JSON text whose object members stay in the order they are added, for stored forms that
// promise one (QJsonObject sorts its keys). A number that is not finite has no JSON form: an object
// holding one, at any depth, has no text.
class OrderedJsonObject {
public:
    OrderedJsonObject& add(const QString& key, const QJsonValue& value);
    OrderedJsonObject& add(const QString& key, const OrderedJsonObject& object);
    // The members of `object` named in `order`, in that order; members it lacks are left out.
    static OrderedJsonObject fromObject(const QJsonObject& object, std::initializer_list<const char*> order);

    // None when a number is not finite.
    std::optional<QByteArray> text() const;

private:
    void addMember(const QString& key, const QByteArray& valueText);

    QByteArray m_members;
    bool m_writable = true;
};

// Whether every number in the value, at any depth, is finite: JSON has no form for the others.
bool holdsOnlyFiniteNumbers(const QJsonValue& value);

// One value as compact JSON text; none when it holds a number that is not finite.
std::optional<QByteArray> jsonValueText(const QJsonValue& value);

// The texts of JSON values as one compact array.
QByteArray jsonArrayText(const QList<QByteArray>& itemTexts);

#pragma once

#include <QStringList>
#include <QWidget>

// Key texts drawn as small key caps side by side ("Ctrl+E", "V"), one cap per text, 4 points apart.
// Takes no clicks.
class KeyCaps : public QWidget {
    Q_OBJECT

public:
    explicit KeyCaps(QWidget* parent = nullptr);

    void setKeys(const QStringList& keys);
    const QStringList& keys() const { return m_keys; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont capFont() const;
    double capWidth(const QString& key) const;

    QStringList m_keys;
};

#pragma once

#include <QStringList>
#include <QWidget>

// One key text drawn as a key cap: never split, never narrower than 22 points, the text centred.
class KeyCap : public QWidget {
public:
    explicit KeyCap(QString key, QWidget* parent = nullptr);
    QString key() const { return m_key; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_key;
};

// The ways to trigger one row, as caps with "or" between them; kept at its own size.
class KeyCombo : public QWidget {
public:
    explicit KeyCombo(const QStringList& keys, QWidget* parent = nullptr);
};

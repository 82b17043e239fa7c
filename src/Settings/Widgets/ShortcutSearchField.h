#pragma once

#include <QWidget>

class QLineEdit;

// The search row over a list of shortcuts: a magnifier, a borderless field with the placeholder
// "Search shortcuts", and a clear button ("Clear the search") shown while the field holds any text,
// spaces included. `textChanged` follows every keystroke.
class ShortcutSearchField : public QWidget {
    Q_OBJECT

public:
    explicit ShortcutSearchField(QWidget* parent = nullptr);

    QLineEdit& field() const { return *m_field; }
    QString text() const;
    void setText(const QString& text);
    // The row's layout, for the buttons a view adds after the field.
    void addTrailingWidget(QWidget* widget);

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QLineEdit* m_field;
};

#pragma once

#include "Document/Element/CanvasElement.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <initializer_list>
#include <iterator>
#include <optional>

// Some elements of a list, read where they lie: the list is shared rather than copied and only the
// places of the picked ones are kept. Views read a selection of thousands after every change, and
// copying each of its elements costs more than the reading.
class PickedElements {
public:
    PickedElements() = default;
    // All of `elements`, sharing their data.
    PickedElements(QList<CanvasElement> elements); // NOLINT(google-explicit-constructor)
    PickedElements(std::initializer_list<CanvasElement> elements);

    // The elements of `elements` whose ids are in `ids`, in their order.
    static PickedElements withIDs(const QList<CanvasElement>& elements, const QSet<QUuid>& ids);

    qsizetype size() const { return m_picked ? m_picked->size() : m_elements.size(); }
    bool isEmpty() const { return size() == 0; }
    const CanvasElement& operator[](qsizetype i) const { return m_elements[m_picked ? (*m_picked)[i] : i]; }
    const CanvasElement& first() const { return (*this)[0]; }
    // Picks of the same list by the same places hold the same: comparing them then costs nothing.
    bool isSharedWith(const PickedElements& other) const;
    // The same elements in the same order, wherever they lie.
    bool operator==(const PickedElements& other) const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CanvasElement;
        using difference_type = qsizetype;
        using pointer = const CanvasElement*;
        using reference = const CanvasElement&;
        const_iterator() = default;
        const_iterator(const PickedElements* picked, qsizetype index) : m_picked(picked), m_index(index) {}
        reference operator*() const { return (*m_picked)[m_index]; }
        pointer operator->() const { return &(*m_picked)[m_index]; }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }

    private:
        const PickedElements* m_picked = nullptr;
        qsizetype m_index = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    QList<CanvasElement> m_elements;
    // Places in m_elements of the picked ones; none when all are.
    std::optional<QList<qsizetype>> m_picked;
};

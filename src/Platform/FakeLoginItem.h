#pragma once

#include "Platform/LoginItem.h"

// A login item in memory for tests: counts changes and can be made to refuse them.
class FakeLoginItem : public LoginItem {
public:
    bool isEnabled() const override { return m_enabled; }
    std::optional<QString> setEnabled(bool enabled) override {
        ++m_changes;
        if (m_refusal) {
            return m_refusal;
        }
        m_enabled = enabled;
        return std::nullopt;
    }

    void refuseWith(std::optional<QString> reason) { m_refusal = std::move(reason); }
    int changes() const { return m_changes; }

private:
    bool m_enabled = false;
    std::optional<QString> m_refusal;
    int m_changes = 0;
};

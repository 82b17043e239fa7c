/*
 * Answers grabs from a set of marked keys and counts each attempt, including those made on resume.
 */
#include "Platform/HotKeyRegistryFake.h"

void HotKeyRegistryFake::setTakenByAnotherProgram(const HotKey& key, bool taken) {
    if (taken) {
        m_taken.insert(key);
    } else {
        m_taken.remove(key);
    }
}

HotKeyGrab HotKeyRegistryFake::grabKey(const HotKey& key) {
    ++m_grabCount;
    return m_taken.contains(key) ? HotKeyGrab::Taken : HotKeyGrab::Grabbed;
}

#include "App/Tray/TrayPolicy.h"

#include <gtest/gtest.h>

// Columns: hide (start in the tray), show the tray item, a tray exists, launched with files;
// then what follows.
TEST(TrayPolicy, StartsInTheTrayOnlyWhereATrayExists) {
    struct Row {
        TrayPolicyInputs in;
        TrayPolicy out;
    };
    const Row table[] = {
        // The defaults: the editor shows, and so does the tray item where a tray exists.
        {{false, true, true, false}, {false, true, true, false}},
        {{false, true, false, false}, {false, false, true, true}},
        // The tray item switched off: closing the editor ends the program.
        {{false, false, true, false}, {false, false, true, true}},
        // Hidden at start: only the tray item, which hiding switches back on.
        {{true, true, true, false}, {false, true, false, false}},
        {{true, false, true, false}, {true, true, false, false}},
        // Started to open files: the editor shows for them.
        {{true, true, true, true}, {false, true, true, false}},
        // No tray: hiding is not honoured, and the program ends with its window.
        {{true, true, false, false}, {false, false, true, true}},
        {{true, false, false, false}, {true, false, true, true}},
    };
    for (const Row& row : table) {
        const TrayPolicy policy = trayPolicy(row.in);
        EXPECT_EQ(policy, row.out) << "hide " << row.in.hideDockIcon << " item " << row.in.showStatusItem
                                   << " tray " << row.in.trayAvailable << " files " << row.in.launchedForWork
                                   << " -> stores " << policy.storesShowStatusItem << " shows item "
                                   << policy.showsTrayItem << " editor " << policy.showsEditorAtLaunch
                                   << " close quits " << policy.closingEditorQuits;
    }
}

#include "Settings/MacVirtualKeys.h"

#include <iterator>

namespace {

struct KeyPosition {
    int macVirtualKey;
    quint32 keyCode;
};

constexpr KeyPosition positions[] = {
    // Letters.
    {0, 38},
    {11, 56},
    {8, 54},
    {2, 40},
    {14, 26},
    {3, 41},
    {5, 42},
    {4, 43},
    {34, 31},
    {38, 44},
    {40, 45},
    {37, 46},
    {46, 58},
    {45, 57},
    {31, 32},
    {35, 33},
    {12, 24},
    {15, 27},
    {1, 39},
    {17, 28},
    {32, 30},
    {9, 55},
    {13, 25},
    {7, 53},
    {16, 29},
    {6, 52},
    // Digits 1 to 0 along the top row.
    {18, 10},
    {19, 11},
    {20, 12},
    {21, 13},
    {23, 14},
    {22, 15},
    {26, 16},
    {28, 17},
    {25, 18},
    {29, 19},
    // Punctuation: - = [ ] ; ' ` \ , . / and the ISO key beside the left Shift.
    {27, 20},
    {24, 21},
    {33, 34},
    {30, 35},
    {41, 47},
    {39, 48},
    {50, 49},
    {42, 51},
    {43, 59},
    {47, 60},
    {44, 61},
    {10, 94},
    // Return, Tab, Space, Delete (Backspace), Escape, Forward Delete, Help (Insert).
    {36, 36},
    {48, 23},
    {49, 65},
    {51, 22},
    {53, 9},
    {117, 119},
    {114, 118},
    // Home, End, Page Up, Page Down and the arrows.
    {115, 110},
    {119, 115},
    {116, 112},
    {121, 117},
    {123, 113},
    {124, 114},
    {125, 116},
    {126, 111},
    // F1 to F20.
    {122, 67},
    {120, 68},
    {99, 69},
    {118, 70},
    {96, 71},
    {97, 72},
    {98, 73},
    {100, 74},
    {101, 75},
    {109, 76},
    {103, 95},
    {111, 96},
    {105, 191},
    {107, 192},
    {113, 193},
    {106, 194},
    {64, 195},
    {79, 196},
    {80, 197},
    {90, 198},
    // Keypad 0 to 9.
    {82, 90},
    {83, 87},
    {84, 88},
    {85, 89},
    {86, 83},
    {87, 84},
    {88, 85},
    {89, 79},
    {91, 80},
    {92, 81},
    // Keypad Clear (Num Lock's place), decimal point, divide, Enter, equals, minus, multiply, plus.
    {71, 77},
    {65, 91},
    {75, 106},
    {76, 104},
    {81, 125},
    {78, 82},
    {67, 63},
    {69, 86},
};

} // namespace

quint32 keyCodeForMacVirtualKey(int macVirtualKey) {
    for (const KeyPosition& position : positions) {
        if (position.macVirtualKey == macVirtualKey) {
            return position.keyCode;
        }
    }
    return 0;
}

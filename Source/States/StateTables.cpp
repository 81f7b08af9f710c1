#include "States/StateTables.h"

// Columns: state configuration, menu id, owning movie, reserved, currency bar, scene drawn under the screen.
std::array<MenuDesc, kMenuCount> g_menuDescs = {{
    {0, -1, 0, -1, 0, 0},    // None
    {2, -1, 0, -1, 0, 0},    // Init
    {3, 1, 0, -1, 0, 0},     // MainMenuLoad
    {4, 2, 0, -1, 0, 0},     // MainMenuScene
    {5, 101, 2, -1, 3, 1},   // MainMenu101
    {5, 102, 2, -1, 1, 0},   // MainMenu102
    {5, 103, 2, -1, 1, 0},   // MainMenu103
    {5, 104, 2, -1, 1, 0},   // MainMenu104
    {7, 106, 0, -1, 1, 1},   // Lottery106
    {6, 107, 2, -1, 1, 1},   // TLEBracket107
    {5, 108, 2, -1, 1, 1},   // MainMenu108
    {5, 109, 2, -1, 1, 1},   // MainMenu109
    {5, 110, 2, -1, 1, 1},   // MainMenu110
    {5, 111, 2, -1, 1, 0},   // MainMenu111
    {5, 117, 2, -1, 1, 1},   // MainMenu117
    {12, 113, 2, -1, 1, 1},  // Bracket113
    {5, 114, 2, -1, 1, 1},   // MainMenu114
    {7, 115, 2, -1, 1, 1},   // Lottery115
    {5, 116, 2, -1, 1, 1},   // MainMenu116
    {8, 201, 4, -1, 2, 1},   // Garage201
    {8, 202, 4, -1, 1, 1},   // Garage202
    {8, 203, 4, -1, 1, 1},   // Garage203
    {9, 204, 4, -1, 1, 0},   // Garage204
    {8, 205, 4, -1, 2, 0},   // Garage205
    {10, 206, 4, -1, 2, 1},  // CarDealer206
    {8, 207, 4, -1, 1, 0},   // Garage207
    {8, 208, 4, -1, 1, 0},   // Garage208
    {8, 209, 4, -1, 1, 0},   // Garage209
    {11, -1, 8, -1, 1, 1},   // Multiplayer
    {13, 301, 0, -1, 0, 0},  // RaceLoad
    {14, -1, 0, -1, 0, 1},   // ReplayLoad
    {16, -1, 0, -1, 0, 1},   // RaceCountdown
    {17, -1, 0, -1, 0, 1},   // RaceIntro
    {18, 310, 0, -1, 0, 1},  // RaceRestart
    {19, -1, 0, -1, 0, 1},   // Racing
    {20, -1, 0, -1, 0, 1},   // RaceRewind
    {21, -1, 0, -1, 0, 1},   // RaceEnd
    {22, -1, 0, -1, 0, 1},   // RaceIdle
    {23, 401, 6, -1, 1, 1},  // Pause401
    {23, 402, 6, -1, 1, 1},  // Pause402
    {23, 403, 6, -1, 1, 1},  // Pause403
    {23, 406, 6, -1, 1, 1},  // Pause406
    {23, 407, 6, -1, 1, 1},  // Pause407
    {23, 408, 6, -1, 1, 1},  // Pause408
    {23, 404, 6, -1, 1, 1},  // Pause404
    {24, 501, 7, -1, 1, 1},  // Results501
    {24, 502, 7, -1, 1, 1},  // Results502
    {24, 503, 7, -1, 1, 1},  // Results503
    {24, 504, 7, -1, 1, 1},  // Results504
    {24, 505, 7, -1, 1, 1},  // Results505
    {24, 506, 7, -1, 1, 1},  // Results506
    {15, 507, 7, -1, 1, 1},  // Replay507
    {24, 509, 7, -1, 1, 1},  // Results509
    {24, 508, 7, -1, 1, 1},  // Results508
    {11, 601, 8, -1, 1, 1},  // Multiplayer601
    {11, 602, 8, -1, 1, 1},  // Multiplayer602
    {11, 603, 8, -1, 1, 1},  // Multiplayer603
    {11, 604, 8, -1, 1, 1},  // Multiplayer604
    {11, 605, 8, -1, 1, 1},  // Multiplayer605
    {11, 606, 8, -1, 1, 1},  // Multiplayer606
    {11, 607, 8, -1, 1, 0},  // Multiplayer607
    {11, 608, 8, -1, 1, 0},  // Multiplayer608
    {11, 609, 8, -1, 1, 0},  // Multiplayer609
    {11, 610, 8, -1, 1, 0},  // Multiplayer610
    {11, 611, 8, -1, 1, 0},  // Multiplayer611
    {11, 612, 8, -1, 1, 0},  // Multiplayer612
    {11, 613, 8, -1, 1, 0},  // Multiplayer613
    {11, 614, 8, -1, 1, 1},  // Multiplayer614
    {11, 615, 8, -1, 1, 0},  // Multiplayer615
    {1, 701, 3, -1, 1, 0},   // Freemium701
    {1, 702, 3, -1, 1, 0},   // Freemium702
    {1, 901, 11, -1, 1, 0},  // PlayerProfile901
}};

// Columns: state slot, race-flow step, scene kind, showroom, camera setup, movie set.
std::array<StateConfig, kStateConfigCount> g_stateConfigs = {{
    {0, 0, 0, -1, 0, 0},       // nothing
    {-1, -1, -1, -1, -1, -1},  // the state on top, unchanged
    {1, 0, 0, -1, 0, 1},       // GS_Init
    {2, 0, 2, 0, 0, 1},        // GS_MenuMain_Load
    {3, 1, 2, 0, 1, 2},        // GS_MenuMain, scene only
    {3, 1, 2, 0, 1, 3},        // GS_MenuMain
    {15, 1, 2, 0, 1, 3},       // GS_TLEBracket
    {11, 1, 2, 1, 3, 3},       // GS_Lottery
    {10, 1, 2, 0, 2, 3},       // GS_Garage
    {-1, 1, 2, -1, -1, 3},     // the state on top, with the menu scene
    {13, 1, 2, 1, 4, 3},       // GS_CarDealer
    {14, 1, 2, 0, 1, 3},       // GS_MenuMultiplayer
    {12, 1, 2, 0, 5, 3},       // GS_Bracket
    {6, 0, 1, -1, 0, 1},       // GS_Race_Load
    {4, 0, 1, -1, 0, 0},       // GS_Replay_Load
    {5, 7, 1, -1, 6, 7},       // GS_Replay
    {7, 10, 1, -1, 6, 0},      // GS_Race, countdown
    {7, 2, 1, -1, 7, 5},       // GS_Race, intro
    {7, 3, 1, -1, 6, 5},       // GS_Race, restart
    {7, 4, 1, -1, 6, 4},       // GS_Race, racing
    {7, 6, 1, -1, 6, 4},       // GS_Race, rewind
    {7, 5, 1, -1, 6, 4},       // GS_Race, race end
    {7, 11, 1, -1, 6, 4},      // GS_Race, idle
    {8, 8, 1, -1, 6, 4},       // GS_IGM
    {9, 9, 1, -1, 6, 6},       // GS_Debrief
}};

std::array<StateSlotEntry, kStateSlotCount> g_stateSlots{};
std::array<SubState*, kSubStateCount> g_subStates{};

MenuDesc& GetMenuDesc(int id)
{
    if (id < 0 || id >= kMenuCount)
        return g_menuDescs[0];
    return g_menuDescs[id];
}

StateConfig& GetStateConfig(int id)
{
    const int row = GetMenuDesc(id).stateConfig;
    if (row < 0 || row >= kStateConfigCount)
        return g_stateConfigs[0];
    return g_stateConfigs[row];
}

void OpenOptionScreensOver(int stateConfigRow)
{
    for (int id = ToInt(eMenus::Pause402); id <= ToInt(eMenus::Pause404); ++id)
        GetMenuDesc(id).stateConfig = stateConfigRow;
}

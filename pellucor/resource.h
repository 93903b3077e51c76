// Every resource and control id of the task manager program, in one place.
// Ranges per area, so the areas never collide:
//   100-1999   main window, its menus and accelerators, about box
//   2000-3999  task wizard (kind chooser, schedule page, kind pages, date picker,
//              advanced backup page, drive picker)
//   4000-4999  options dialog and the wallpaper
// The .rc files include this header, so it holds only #define lines.
#pragma once

// ---- Main window (TQVMain) ----------------------------------------------------------
#define IDD_MAIN                100
#define IDR_MAIN_MENU           101
#define IDR_MAIN_ACCEL          102
#define IDR_LIST_POPUP          103
#define IDI_MAIN                104   // the program's icon: its file, task files, the about box
#define IDI_KIND_FIRST          110   // 110..116: the kind chooser's kinds in list order
#define IDB_KIND_IMAGES         105

#define IDC_TASK_LIST           110
#define IDC_STATUS_BAR          111
#define IDC_TOOL_BAR            112

// File menu
#define IDM_LOAD_TASK           200
#define IDM_SAVE_TASK_AS        201
#define IDM_CHANGE_LOCATION     202
#define IDM_EXPLORE_FOLDER      203
#define IDM_EXIT                204
// Task menu
#define IDM_NEW_TASK            210
#define IDM_DELETE_TASK         211
#define IDM_EDIT_TASK           212
#define IDM_TASK_DETAILS        213
#define IDM_EXECUTE_TASK        214
#define IDM_REFRESH             215
// Options menu
#define IDM_CONFIGURE           220
// Service menu
#define IDM_CLEANER             230
#define IDM_SEND_MESSAGE        231
#define IDM_CHANGE_WALLPAPER    232
// Help menu
#define IDM_ABOUT               240
#define IDM_HELP                241
#define IDM_WEB_SITE            242
// List pop-up only
#define IDM_ENABLE_TASK         250
#define IDM_DISABLE_TASK        251
#define IDM_SAVE_TASK           252
#define IDM_PUT_ON_DESKTOP      253
// Tool bar only
#define IDM_CLOSE_MAIN          260

// ---- About box (TQVAbout) -----------------------------------------------------------
#define IDD_ABOUT               300
#define IDC_ABOUT_PICTURE       301
#define IDC_ABOUT_TITLE         302
#define IDC_ABOUT_SUBTITLE      303
#define IDC_ABOUT_VERSION       304
#define IDC_ABOUT_WEB           305
#define IDC_ABOUT_MAIL          306
#define IDC_ABOUT_CLOSE         307

// ---- Task wizard: 2000-3999 (wizard.rc) ---------------------------------------------
// ---- Options dialog and wallpaper: 4000-4999 (options.rc) --------------------------

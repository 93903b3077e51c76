// Dialog and control ids of the task wizard's forms (the range 2000-3999). Plain
// #defines only: the resource compiler reads this file too.
#pragma once

// ---- Dialog templates ----
#define IDD_TQVNEWTASK          2000
// Each form's template sits on a multiple of ten from 2000, and the ids right after it hold that
// form's page templates: TQVDate's tab pages take 2011..2018, and TQVClearTask's six take
// 2051..2056, one for each slot of Forms::clearPages.
#define IDD_TQVDATE             2010
// The tab pages run in tab order, and the control blocks below follow the same order: 2300 Main,
// 2310 Days, 2340 Time, 2380 Conditions, 2400 Addition, 2410 Events, 2430 Power, 2440 Comments.
#define IDD_DATE_MAIN           2011
#define IDD_DATE_DAYS           2012
#define IDD_DATE_TIME           2013
#define IDD_DATE_CONDITIONS     2014
#define IDD_DATE_ADDITION       2015
#define IDD_DATE_EVENTS         2016
#define IDD_DATE_POWER          2017
#define IDD_DATE_COMMENTS       2018
// The calendar form has its own template; its controls start at 2500, apart from TQVDate's tabs.
#define IDD_TQVDATES            2020
#define IDD_TQVMESSAGETASK      2030
#define IDD_TQVCOPIESTASK       2040
// TQVCopiesAdv takes the id right after TQVCopiesTask, in the same way the page templates follow
// their form.
#define IDD_TQVCOPIESADV        2041
#define IDD_TQVCLEARTASK        2050
#define IDD_CLEAR_MODE          2051
#define IDD_CLEAR_CLEAN         2052
#define IDD_CLEAR_FILE          2053
#define IDD_CLEAR_SEARCH        2054
#define IDD_CLEAR_SKIP          2055
#define IDD_CLEAR_ADVANCED      2056
#define IDD_TQVSWITCHTASK       2060
#define IDD_TQVLOADTASK         2070
#define IDD_TQVCLOCKTASK        2080
#define IDD_TQVWALLPAPERTASK    2090
#define IDD_TQVFINDPRTASK       2100
#define IDD_TQVDRIVES           2110
// These two carry the IDM_ prefix rather than IDD_. Since the resource compiler reads this whole
// file, 2120 and 2121 must stay clear of every other block.
#define IDM_ADV_FOLDERS         2120
#define IDM_ADV_TYPES           2121

// ---- Controls every wizard form has ----
#define IDC_WIZ_BACK            2200
// The shared controls keep one id on every form, so code that knows 2200..2205 reaches Back, Next,
// the header, both lines and the tabs on whichever form is shown. Form-specific ids start at 2210,
// above this block.
#define IDC_WIZ_NEXT            2201
#define IDC_WIZ_HEADER          2202
#define IDC_WIZ_LINE1           2203
#define IDC_WIZ_LINE2           2204
#define IDC_WIZ_TABS            2205

// ---- TQVNewTask ----
#define IDC_KIND_LIST           2210
#define IDC_KIND_DESCRIPTION    2211

// ---- TQVDate, tab "Main" ----
#define IDC_NAME                2300
#define IDC_NAME_GROUP          2301
#define IDC_START_GROUP         2302
#define IDC_START_TEXT          2303
#define IDC_START_CHANGE        2304
#define IDC_END_GROUP           2305
#define IDC_END_ON              2306
#define IDC_END_TEXT            2307
#define IDC_END_CHANGE          2308
// tab "Days"
#define IDC_WEEKDAY_GROUP       2310
// Seven consecutive ids, so weekday i (0 = "Mo") is IDC_WEEKDAY_FIRST + i, which ends at 2317.
// Only 2318 and 2319 stay free before the next group.
#define IDC_WEEKDAY_FIRST       2311   // 2311..2317 "Mo".."Su"
#define IDC_DAYS_GROUP          2320
#define IDC_DAYS_LIST           2321
#define IDC_MONTHS_GROUP        2322
#define IDC_MONTHS_LIST         2323
#define IDC_STARTTASK_GROUP     2324
#define IDC_STARTTASK_LIST      2325
#define IDC_DAILY_GROUP         2326
#define IDC_EVERY_LABEL         2327
// Each number box on these tabs is followed by its spin at the next id: 2328/2329, 2345/2346 and
// so on.
#define IDC_EVERY_N             2328
#define IDC_EVERY_N_SPIN        2329
#define IDC_EVERY_UNIT          2330
#define IDC_MONTHLY_GROUP       2331
#define IDC_BY_WEEKDAY          2332
#define IDC_BY_MONTHDAY         2333
#define IDC_WEEK_OF_MONTH       2334
// tab "Time"
#define IDC_TIME_GROUP          2340
// The four ways to give the start time take the consecutive ids 2341..2344. The hour, minute and
// second boxes after them belong by name to the exact, after and period choices.
#define IDC_TIME_EXACT          2341
#define IDC_TIME_AFTER          2342
#define IDC_TIME_PERIOD         2343
#define IDC_TIME_ATLOAD         2344
#define IDC_EXACT_HOUR          2345
#define IDC_EXACT_HOUR_SPIN     2346
#define IDC_EXACT_MINUTE        2347
#define IDC_EXACT_MINUTE_SPIN   2348
#define IDC_EXACT_SECOND        2349
#define IDC_EXACT_SECOND_SPIN   2350
#define IDC_AFTER_HOUR          2351
#define IDC_AFTER_HOUR_SPIN     2352
#define IDC_AFTER_MINUTE        2353
#define IDC_AFTER_MINUTE_SPIN   2354
#define IDC_FROM_HOUR           2355
#define IDC_FROM_HOUR_SPIN      2356
#define IDC_FROM_MINUTE         2357
#define IDC_FROM_MINUTE_SPIN    2358
#define IDC_UNTIL_HOUR          2359
#define IDC_UNTIL_HOUR_SPIN     2360
#define IDC_UNTIL_MINUTE        2361
#define IDC_UNTIL_MINUTE_SPIN   2362
#define IDC_LABEL_HMS           2363
#define IDC_LABEL_HM_AFTER      2364
#define IDC_LABEL_UPTO          2365
#define IDC_LABEL_HM_PERIOD     2366
#define IDC_REPEAT_ON           2367
#define IDC_REPEAT_HOURS        2368
#define IDC_REPEAT_HOURS_SPIN   2369
#define IDC_REPEAT_MINUTES      2370
#define IDC_REPEAT_MINUTES_SPIN 2371
#define IDC_REPEAT_TIMES        2372
#define IDC_REPEAT_TIMES_SPIN   2373
#define IDC_LABEL_REPEAT_HM     2374
#define IDC_LABEL_TIMES         2375
#define IDC_THROUGH_ON          2376
// Unlike the other hour and minute boxes on the Time tab, the through time has no spin ids.
#define IDC_THROUGH_HOUR        2377
#define IDC_THROUGH_MINUTE      2378
// tab "Conditions"
#define IDC_SOUND_ON            2380
#define IDC_SOUND_LIST          2381
#define IDC_SOUND_BROWSE        2382
#define IDC_LOCK_ON             2383
#define IDC_LOCK_PASSWORD       2384
#define IDC_LOCK_CONFIRM_LABEL  2385
#define IDC_LOCK_CONFIRM        2386
#define IDC_ASK                 2387
#define IDC_OWNER_GROUP         2388
// The three owner choices are current, all and users, in that order. ApplyOwnerRule limits which
// of them the user may take: a user who is no administrator keeps "Current user", and the 9x
// family has only "All users".
#define IDC_OWNER_CURRENT       2389
#define IDC_OWNER_ALL           2390
#define IDC_OWNER_USERS         2391
#define IDC_OWNER_EDIT          2392
// tab "Addition"
#define IDC_AFTER_ON            2400
#define IDC_AFTER_LIST          2401
#define IDC_CHAIN_ON            2402
#define IDC_CHAIN_CONDITION     2403
// CollectTaskFile gives no file, and shows the reason, when the chained tasks run past 2000
// characters.
#define IDC_CHAIN_LIST          2404
// tab "Events"
#define IDC_SAVER_ON            2410
#define IDC_SAVER_MINUTES       2411
#define IDC_SAVER_MINUTES_SPIN  2412
#define IDC_HOTKEY_ON           2413
#define IDC_HOTKEY_CTRL         2414
// Ctrl, Alt and Shift take consecutive ids, with the plus label and the key box after them.
#define IDC_HOTKEY_ALT          2415
#define IDC_HOTKEY_SHIFT        2416
#define IDC_HOTKEY_PLUS         2417
#define IDC_HOTKEY_KEY          2418
#define IDC_IDLE_ON             2419
#define IDC_IDLE_MINUTES        2420
#define IDC_FW_GROUP            2421
#define IDC_FW_JOIN             2422
#define IDC_FW_LEAVE            2423
#define IDC_FW_MESSAGE          2424
#define IDC_FW_USERS            2425
#define IDC_FW_FIRST            2426
#define IDC_FW_ALWAYS           2427
// tab "Power"
#define IDC_POWER_FIRST         2430   // 2430..2433
// tab "Comments"
#define IDC_COMMENTS            2440
#define IDC_COMMENTS_LOAD       2441
// Load and save here reach the main window through PageLoadText and PageSaveText. SetLoadedText
// and TextToSave serve either this box or the message text.
#define IDC_COMMENTS_SAVE       2442
#define IDC_COMMENTS_CLEAR      2443

// ---- TQVDates ----
#define IDC_CALENDAR            2500
// Month and year each pair an edit with its spin at the next id.
#define IDC_CAL_MONTH           2501
#define IDC_CAL_MONTH_SPIN      2502
#define IDC_CAL_YEAR            2503
#define IDC_CAL_YEAR_SPIN       2504

// ---- TQVMessageTask ----
#define IDC_MSG_GROUP           2600
#define IDC_MSG_TEXT            2601
#define IDC_MSG_LOAD            2602
// These buttons share SetLoadedText and TextToSave with the Comments tab.
#define IDC_MSG_SAVE            2603
#define IDC_MSG_CLEAR           2604
#define IDC_MSG_USE_TEXT        2605
#define IDC_MSG_USE_FILE        2606
#define IDC_MSG_FILE            2607
#define IDC_MSG_FILE_BROWSE     2608
#define IDC_RCPT_GROUP          2609
// SetOnlineUsers fills this box, "All" first. When PrepareInput carries no user list, the box
// keeps the entries it had.
#define IDC_RCPT_BOX            2610
#define IDC_RCPT_LIST           2611
#define IDC_RCPT_ADD            2612
#define IDC_RCPT_DEL            2613
#define IDC_NETWORK_ONLY        2614

// ---- TQVCopiesTask ----
#define IDC_BK_DIR_GROUP        2700
#define IDC_BK_FROM_LABEL       2701
#define IDC_BK_SOURCE           2702
#define IDC_BK_SOURCE_BROWSE    2703
#define IDC_BK_TO_LABEL         2704
#define IDC_BK_TARGET           2705
#define IDC_BK_TARGET_BROWSE    2706
#define IDC_BK_REWRITE          2707
#define IDC_BK_REWRITE_NEWER    2708
#define IDC_BK_PERMISSIONS      2709
#define IDC_BK_METHOD_LABEL     2710
// The three copy methods take consecutive ids, from fast to slow.
#define IDC_BK_FAST             2711
#define IDC_BK_NORMAL           2712
#define IDC_BK_SLOW             2713
#define IDC_BK_COMPRESS_GROUP   2714
#define IDC_BK_COMPRESS         2715
#define IDC_BK_ARCHIVER         2716
#define IDC_BK_WITH_PASSWORD    2717
#define IDC_BK_PASSWORD         2718
#define IDC_BK_CONFIRM_LABEL    2719
#define IDC_BK_CONFIRM          2720
#define IDC_BK_MODE_LABEL       2721
#define IDC_BK_MODE             2722
#define IDC_BK_ADVANCED         2723

// ---- TQVCopiesAdv ----
#define IDC_ADV_FOLDERS_GROUP   2750
#define IDC_ADV_FOLDERS         2751
#define IDC_ADV_TYPES_GROUP     2752
#define IDC_ADV_TYPES           2753
#define IDC_ADV_FILTER_LABEL    2754
#define IDC_ADV_FILTER          2755
#define IDC_ADV_SIZE_ON         2756
#define IDC_ADV_SIZE_COMPARE    2757
#define IDC_ADV_SIZE_VALUE      2758
#define IDC_ADV_SIZE_UNIT       2759
#define IDC_ADV_RUN_MINIMIZED   2760
#define IDC_ADV_CLOSE_DONE      2761
#define IDC_ADV_AGE_LABEL       2762
#define IDC_ADV_AGE_VALUE       2763
#define IDC_ADV_AGE_UNIT        2764
#define IDC_ADV_AGE_BY          2765
// The six IDM_ADV_* commands at 2770..2775 sit apart from the controls. By name, four concern the
// folder list and two the type list.
#define IDM_ADV_CHECK_ALL       2770
#define IDM_ADV_UNCHECK_ALL     2771
#define IDM_ADV_REFRESH         2772
#define IDM_ADV_STOP            2773
#define IDM_ADV_TYPES_CHECK_ALL   2774
#define IDM_ADV_TYPES_UNCHECK_ALL 2775

// ---- TQVClearTask ----
#define IDC_CL_TEMP_MODE        2800
#define IDC_CL_SEARCH_MODE      2801
#define IDC_CL_DUPLICATES       2802
#define IDC_CL_EXTENDED         2803
#define IDC_CL_PATH             2804
#define IDC_CL_BROWSE_DIR       2805
#define IDC_CL_SELECT_DRIVES    2806
// Each TQVClearTask page starts a new block of ten: 2800, 2810, 2820, 2840, 2850 and 2860. These
// follow the order of the six IDD_CLEAR_* templates, Mode through Advanced.
#define IDC_CL_CLEAN_TEMP       2810
#define IDC_CL_CLEAN_SETUP      2811
#define IDC_CL_CLEAN_HELP       2812
#define IDC_CL_CLEAN_LOG        2813
#define IDC_CL_CLEAN_ZERO       2814
#define IDC_CL_CLEAN_CHKDSK     2815
#define IDC_CL_DATE_ON          2820
#define IDC_CL_DATE_FROM        2821
#define IDC_CL_DATE_AND         2822
#define IDC_CL_DATE_TO          2823
#define IDC_CL_DATE_KIND        2824
#define IDC_CL_SIZE_ON          2825
#define IDC_CL_SIZE_COMPARE     2826
#define IDC_CL_SIZE_VALUE       2827
#define IDC_CL_SIZE_UNIT        2828
#define IDC_CL_ATTR_ON          2829
#define IDC_CL_ATTR_ARCHIVE     2830
#define IDC_CL_ATTR_READONLY    2831
#define IDC_CL_ATTR_HIDDEN      2832
#define IDC_CL_ATTR_SYSTEM      2833
#define IDC_CL_ATTR_COMPRESSED  2834
#define IDC_CL_ATTR_ONLY        2835
#define IDC_CL_ATTR_PRESENT     2836
#define IDC_CL_MASKS            2840
#define IDC_CL_FIND_ON          2841
#define IDC_CL_FIND_TEXT        2842
#define IDC_CL_WHOLE_WORDS      2843
#define IDC_CL_MATCH_CASE       2844
#define IDC_CL_SKIP_LIST        2850
#define IDC_CL_SKIP_ADD         2851
#define IDC_CL_SKIP_DELETE      2852
#define IDC_CL_AFTER_ON         2860
#define IDC_CL_AFTER_ACTION     2861
#define IDC_CL_AFTER_TARGET     2862
#define IDC_CL_AFTER_BROWSE     2863
#define IDC_CL_BACKGROUND       2864
#define IDC_CL_CLOSE_DONE       2865
#define IDC_CL_AUTOSAVE         2866
#define IDC_CL_SEND_TO          2867
#define IDC_CL_SEND_LIST        2868

// ---- TQVSwitchTask ----
#define IDC_SW_GROUP            2900
// Four actions take 2901..2904, and IDC_SW_FORCE comes right after them. A fifth action would need
// FORCE moved.
#define IDC_SW_SHUTDOWN         2901   // 2901..2904 in action order
#define IDC_SW_FORCE            2905

// ---- TQVLoadTask ----
#define IDC_LD_GROUP            2920
#define IDC_LD_FILE_LABEL       2921
// SetBrowsedFile fills this box for PageBrowseFile only while the load page is showing.
#define IDC_LD_FILE             2922
#define IDC_LD_BROWSE           2923
#define IDC_LD_PARAMS_LABEL     2924
#define IDC_LD_PARAMS           2925
#define IDC_LD_ONLY_ONCE        2926
#define IDC_LD_AUTOCLOSE        2927
#define IDC_LD_MINUTES          2928
#define IDC_LD_MINUTES_SPIN     2929
#define IDC_LD_MINUTES_LABEL    2930
#define IDC_LD_PRIORITY_GROUP   2931
#define IDC_LD_PRIORITY_LABEL   2932
// Four priorities take 2933..2936, and the show label takes 2937.
#define IDC_LD_PRIORITY_FIRST   2933   // 2933..2936 "RealTime".."Low"
#define IDC_LD_SHOW_LABEL       2937
// Four show modes take 2938..2941. The clock form's block begins at 2950.
#define IDC_LD_SHOW_FIRST       2938   // 2938..2941 "Normal".."Hide"

// ---- TQVClockTask ----
#define IDC_AL_GROUP            2950
#define IDC_AL_BEGIN_LABEL      2951
// Six ids for hour, spin, minute, spin, second and spin. Each time part pairs with its spin at the
// next id.
#define IDC_AL_BEGIN_FIRST      2952   // hour, spin, minute, spin, second, spin: 2952..2957
#define IDC_AL_END_LABEL        2958
// The end time takes six ids, 2959..2964, like the begin time.
#define IDC_AL_END_FIRST        2959   // 2959..2964
#define IDC_AL_UNITS1           2965
#define IDC_AL_UNITS2           2966
#define IDC_AL_DEVICE_LABEL     2967
// Three device ids end the clock block at 2970.
#define IDC_AL_DEVICE_FIRST     2968   // 2968..2970

// ---- TQVWallpaperTask ----
#define IDC_WP_GROUP            3000
// SetWallpaperFolder fills this box when the main window handles PageBrowseWallpaperFolder.
#define IDC_WP_FOLDER           3001
#define IDC_WP_BROWSE           3002
#define IDC_WP_RANDOM           3003
#define IDC_WP_PROPORTIONAL     3004
#define IDC_WP_VIEW_GROUP       3005
#define IDC_WP_PREVIEW          3006
#define IDC_WP_FILES            3007
#define IDC_WP_SET_NOW          3008
#define IDC_WP_FAVORITES        3009

// ---- TQVFindPrTask ----
#define IDC_FP_GROUP            3050
#define IDC_FP_NAME             3051
#define IDC_FP_ACTION_LABEL     3052
// The three actions take 3053..3055, and the list group follows at 3056.
// WizardState::findActionWords holds their words in the language of the last preparation.
#define IDC_FP_CLOSE            3053   // 3053..3055 in action order
#define IDC_FP_LIST_GROUP       3056
#define IDC_FP_LIST             3057
#define IDC_FP_UPDATE           3058

// ---- TQVDrives ----
#define IDC_DRV_LABEL           3100
// The drives form's choice comes back through PageDrivesPicked (ApplyPickedDrives), and its
// closing through PageDrivesClosed (EnableCleaningPage). At 3101 this is the highest id here, well
// inside the 2000..3999 range.
#define IDC_DRV_LIST            3101

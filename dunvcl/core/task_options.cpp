/*
 * Builds the SearchOptions for one run from a cleaning task record, the skip text that travels
 * with it, and the environment's masks, fixed skip entries, fold table and clock conversion. A
 * flag byte counts as set only when it holds exactly 1, so any other value leaves that option off.
 * The date range is turned into file-system times here, so the walk compares raw file times
 * against from and until without further conversion.
 */
#include "core/task_options.h"

#include "records/text_field.h"

#include <optional>

namespace dunvcl {

namespace {

// Returns a filter that is off unless DateFilterOn is exactly 1. The record keeps day, month and
// year as separate integers, and DayStart turns each triple into the local time that opens that
// day.
DateFilter DateFromRecord(const rec::CleanerTaskRecord& r, const OptionsEnvironment& env) {
    DateFilter filter;
    if (r.DateFilterOn != 1) return filter;
    filter.on = true;
    filter.kind = r.DateKind;
    const std::optional<FileTime64> from = DayStart(r.DateFromYear, r.DateFromMonth, r.DateFromDay);
    const std::optional<FileTime64> to = DayStart(r.DateToYear, r.DateToMonth, r.DateToDay);
    if (!from || !to) return filter;  // from = until = 0: a date that does not exist takes nothing
    // The last day counts up to the next local midnight, not to 23:59:59.
    constexpr FileTime64 kDay = 86400ULL * 10000000ULL;
    filter.from = env.localToUtc(*from);
    // kDay is 86400 seconds in 100-nanosecond ticks, 864,000,000,000. A range ending on 25
    // December 2020 gets until at the local start of 26 December, and both ends then pass through
    // localToUtc.
    filter.until = env.localToUtc(*to + kDay);
    return filter;
}

}  // namespace

SearchOptions OptionsFromRecord(const rec::CleanerTaskRecord& r, std::string_view skipText,
                                const OptionsEnvironment& env) {
    SearchOptions o;
    o.mode = r.WorkMode;
    o.roots = rec::FieldText(r.SearchRoots);
    // Record bytes hold the categories in an order of their own; map them by name.
    o.clean[static_cast<int>(CleanCategory::Temp)] = r.CleanTemp == 1;
    o.clean[static_cast<int>(CleanCategory::Setup)] = r.CleanSetup == 1;
    o.clean[static_cast<int>(CleanCategory::Help)] = r.CleanHelp == 1;
    o.clean[static_cast<int>(CleanCategory::Chkdsk)] = r.CleanChkdsk == 1;
    o.clean[static_cast<int>(CleanCategory::Log)] = r.CleanLog == 1;
    o.clean[static_cast<int>(CleanCategory::ZeroLength)] = r.CleanZeroLength == 1;
    o.junkMasks = env.junkMasks;
    o.fileMasks = rec::FieldText(r.FileMasks);
    o.findText = r.FindText == 1;
    // The text is kept only when FindText is set, so text left in the record while the option is
    // off never reaches the finder.
    o.text = o.findText ? rec::FieldText(r.SearchText) : std::string();
    o.matchCase = r.MatchCase == 1;
    o.wholeWords = r.WholeWords == 1;
    o.date = DateFromRecord(r, env);
    // Braces fill SizeFilter in its member order (value, unit, compare), not in the record's
    // stored order of compare, value, unit.
    o.size = {r.SizeValue, r.SizeUnit, r.SizeCompare};
    o.attributes.on = r.AttrFilterOn == 1;
    o.attributes.exact = r.AttrExact == 1;
    // Each attribute byte adds its own bit: Hidden and System set give kAttrHidden | kAttrSystem,
    // whatever the bytes' order in the record.
    o.attributes.chosen = (r.AttrArchive == 1 ? kAttrArchive : 0) | (r.AttrCompressed == 1 ? kAttrCompressed : 0) |
                          (r.AttrHidden == 1 ? kAttrHidden : 0) | (r.AttrReadOnly == 1 ? kAttrReadOnly : 0) |
                          (r.AttrSystem == 1 ? kAttrSystem : 0);
    // The record's skip text is dropped only when it is limited to clean mode and this run is not
    // clean mode; env.fixedSkip goes in either way, so those entries hold in every mode.
    const bool skipApplies = !(r.SkipOnlyInCleanMode == 1 && r.WorkMode != kModeClean);
    o.skip = SkipList(skipApplies ? skipText : std::string_view(), env.fixedSkip, env.fold);
    o.afterActionOn = r.AfterActionOn == 1;
    o.afterAction = r.AfterAction;
    o.afterFolder = rec::FieldText(r.AfterFolder);
    o.closeWhenDone = r.CloseWhenDone == 1;
    return o;
}

}  // namespace dunvcl

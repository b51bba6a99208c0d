/*
 * Checks the texts shown when Tasks are imported and exported, along with the export file's name.
 * Preview headings spell small counts as words, whereas buttons and results use digits. File names
 * take their date from UTC, so the same instant gives the same name in any zone.
 */
#include "KestroveKit/Copy/CopyTaskTransfer.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/TaskImportResult.h"
#include "Platform/Calendar.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using platform::Calendar;

TEST(CopyTaskTransfer, CountsAndPreviewLines)
{
    EXPECT_EQ(Copy::TaskTransfer::toAdd(3), "Three Tasks to add");
    EXPECT_EQ(Copy::TaskTransfer::toAdd(1), "One Task to add");
    EXPECT_EQ(Copy::TaskTransfer::alreadyHere(4), "4 already here, left as they are");
    EXPECT_EQ(Copy::TaskTransfer::importButton(0), "Import 0 Tasks");
    EXPECT_EQ(Copy::TaskTransfer::importButton(1), "Import 1 Task");
    EXPECT_EQ(Copy::TaskTransfer::importButton(21), "Import 21 Tasks");
    EXPECT_EQ(Copy::TaskTransfer::imported(1, "Kiosk"), "Imported 1 Task into Kiosk.");
    EXPECT_EQ(Copy::TaskTransfer::imported(0, "Kiosk"), "Imported 0 Tasks into Kiosk.");
    // The middle dot is placed only between two present parts, so a lone part has no stray
    // separator and two absent ones give an empty string.
    EXPECT_EQ(Copy::TaskTransfer::summaryLine("a", "b"), "a \u00B7 b");
    EXPECT_EQ(Copy::TaskTransfer::summaryLine(std::nullopt, "b"), "b");
    EXPECT_EQ(Copy::TaskTransfer::summaryLine("a", std::nullopt), "a");
    EXPECT_EQ(Copy::TaskTransfer::summaryLine(std::nullopt, std::nullopt), "");
}

TEST(CopyTaskTransfer, NewDeliverables)
{
    // The heading turns plural with the number of pairs; each pair is its letter and title joined
    // by a dot, and pairs are separated by commas.
    EXPECT_EQ(Copy::TaskTransfer::newDeliverables({{"A", "Onboarding"}}), "New Deliverable: A \u00B7 Onboarding");
    EXPECT_EQ(Copy::TaskTransfer::newDeliverables({{"A", "Onboarding"}, {"B", "Billing"}}),
              "New Deliverables: A \u00B7 Onboarding, B \u00B7 Billing");
}

TEST(CopyTaskTransfer, ExportFileNameTakesTheUTCDay)
{
    const auto berlin = *Calendar::zone("Europe/Berlin");
    // 00:30 on 5 March in Berlin is still 4 March in UTC.
    const auto instant = berlin.instant(2025, 3, 5, 0, 30);
    EXPECT_EQ(Copy::TaskTransfer::exportFileName("KV", instant, TaskExportFormat::csv), "KV-tasks-2025-03-04.csv");
    // The format picks the extension, and the kestrove format is written as .json, not under its
    // own name.
    EXPECT_EQ(Copy::TaskTransfer::exportFileName("KV", instant, TaskExportFormat::kestrove),
              "KV-tasks-2025-03-04.json");
    EXPECT_EQ(Copy::TaskTransfer::exported(TaskExportFormat::csv), "Exported the Tasks as CSV.");
}

} // namespace
} // namespace kestrove

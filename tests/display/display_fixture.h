// A headless game window for display tests, so DisplayInit can be called on its own, and
// the report lines written in the test's own directory.
#pragma once

#include "app/app.h"
#include "app/input.h"
#include "display/display.h"
#include "platform/headless.h"
#include "report/report.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class DisplayTest : public ::testing::Test {
protected:
    DisplayTest() { CreateGameWindow(); }

    // The report lines in UTF-8, for readable comparisons.
    static std::vector<std::string> Report() {
        std::vector<std::string> lines;
        for (const std::string& line : ReadReportLines()) {
            lines.push_back(Utf8(line));
        }
        return lines;
    }

    static void RemoveReport() { StartReport(); }

    static int Count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    static std::vector<std::string> CallsStartingWith(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& call : HeadlessCallLog()) {
            if (call.rfind(prefix, 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    TempDirectory dir;
};

// Read Me: pasted web text turned into one plainly wrapped paragraph text.
#pragma once

#include "core/OperationRunner.h"
#include "ops/Poll.h"

namespace tabulex::ops {

struct ReadMeParams {
    bool deleteWebAddresses = true;  // "Delete web addresses."
    bool deleteTabbedLines = true;   // "Delete tabed lines."
    bool deleteHtmlTags = false;     // "Delete all HTML tags."
    // "Format for ReadMe: (change this;to this)": one rule per line.
    Lines changeList;
    // The result goes to the clipboard too (the window's run).
    bool copyToClipboard = true;
};

// A change-list rule: `from` replaced by `to`, or nullopt for a line that changes nothing (no
// semicolon, or nothing before the first one).
struct ChangeRule {
    Line from;
    Line to;
};
std::optional<ChangeRule> parseChangeRule(const Line& line);

// Deletes the web addresses of one line: for each pair ("http"/"www" through ".html", ".htm",
// ".com", letter case ignored) in turn, from each prefix through the first suffix after it.
void deleteWebAddresses(Line& line);

// Applies one rule to a line: every occurrence, left to right, replaced once; the replacement
// is never searched again.
void applyChangeRule(Line& line, const ChangeRule& rule);

// The formatting itself: web addresses and tabbed lines deleted, each line made a sentence,
// blank lines dropped, tags deleted, leading blanks taken away, everything joined and wrapped at
// 55 columns (54 when the first line's 55th character is a blank) at the nearer blank, then the
// change list applied. poll is asked once per line of each step and once per wrapped line;
// when it answers false the result is false (the lines are then to be dropped).
bool formatReadMe(Lines& lines, const ReadMeParams& p, const Poll& poll = {});

// Holds the AutoStartLatch while it runs; a stop leaves the text as it was.
Outcome runReadMe(Session& session, const ReadMeParams& p);

}  // namespace tabulex::ops

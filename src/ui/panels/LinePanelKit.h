// Small pieces the panels of the line operations share: field texts as lines, and a run that
// ends with a message instead of the program when a result does not fit in memory.
#pragma once

#include <QComboBox>
#include "ui/DataField.h"
#include <QString>
#include <functional>
#include <new>
#include <stdexcept>

#include "core/OperationRunner.h"
#include "ui/panels/ToolPanel.h"
#include "ops/lines/LinesPerData.h"

namespace tabulex::ui {

inline constexpr const char* kNotEnoughMemory = "Not enough memory for this operation.";

inline Line fieldText(const QString& text) { return fromUtf8(text.toStdString()); }

// The lines of a multi-line data field.
inline Lines memoLines(const DataField* memo) { return ops::fieldLines(fieldText(memoText(memo))); }

// A history box that shares a crowded panel: narrower than a box alone in its panel, widening
// with the window.
inline void fitHistoryBox(QComboBox* box)
{
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 30);
    box->setMinimumContentsLength(6);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Runs an operation; a result too large for memory leaves the document as it was (the frame
// drops its work list) and says so.
inline Outcome withinMemory(Session& session, const std::function<Outcome()>& operation)
{
    try {
        return operation();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    session.host().error(kNotEnoughMemory);
    return Outcome::Refused;
}

}  // namespace tabulex::ui

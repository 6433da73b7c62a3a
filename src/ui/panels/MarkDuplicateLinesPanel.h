// Mark Duplicate Lines and Remove markers.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class MarkDuplicateLinesPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 34;

    MarkDuplicateLinesPanel(PanelHost& host, QWidget* parent);

    // SpeedButton101Click: Mark Duplicate Lines; SpeedButton102Click: Remove markers.
    void markClick();
    void removeMarkersClick();

private:
    QCheckBox* ignoreBlanks_;  // CheckBox14
};

}  // namespace tabulex::ui

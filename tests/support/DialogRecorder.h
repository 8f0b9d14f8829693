#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

// A dialog handler that logs every report as a line of text, with the state
// it saw at that moment; tests hook in where a dialog class would act.
struct DialogRecorder : platform::DialogHandler {
    using DialogWindow = platform::DialogWindow;

    std::vector<std::string> log;
    DialogWindow* window = nullptr;  // the dialog the last OnInitDialog had
    int32_t rowHeight = 140;
    bool ignoreClose = false;
    std::function<void(DialogWindow&)> onInit;
    // After a command is logged; true when it took the command (the default
    // answer to OK and Cancel does not run then).
    std::function<bool(DialogWindow&, int32_t id)> onCommand;
    std::function<void(DialogWindow&, int32_t row)> onDoubleClick;
    std::function<platform::PixelView(DialogWindow&, int32_t id, int32_t row)> drawRow;

    std::string Joined() const {
        std::string all;
        for (const std::string& line : log) all += line + "; ";
        return all;
    }

    void OnInitDialog(DialogWindow& d) override {
        window = &d;
        log.push_back("init");
        if (onInit) onInit(d);
    }
    void OnCommand(DialogWindow& d, int32_t id) override {
        log.push_back("command " + std::to_string(id) + (d.IsChecked(id) ? " checked" : ""));
        if (onCommand && onCommand(d, id)) return;
        DialogHandler::OnCommand(d, id);
    }
    void OnClose(DialogWindow& d) override {
        log.push_back("close");
        if (!ignoreClose) DialogHandler::OnClose(d);
    }
    void OnHScroll(DialogWindow&, int32_t id, int32_t code, int32_t pos) override {
        log.push_back("scroll " + std::to_string(id) + " " + std::to_string(code) + " " + std::to_string(pos));
    }
    void OnTabChange(DialogWindow& d, int32_t id) override {
        log.push_back("tab " + std::to_string(id) + " " + std::to_string(d.SelectedTab(id)));
    }
    void OnListKeyDown(DialogWindow& d, int32_t id, uint32_t vk) override {
        log.push_back("key " + std::to_string(vk) + " row " + std::to_string(d.SelectedRow(id)));
    }
    void OnListDoubleClick(DialogWindow& d, int32_t id, int32_t row) override {
        log.push_back("dblclk " + std::to_string(row) + " row " + std::to_string(d.SelectedRow(id)));
        if (onDoubleClick) onDoubleClick(d, row);
    }
    int32_t RowHeight(DialogWindow&, int32_t id) override {
        log.push_back("measure " + std::to_string(id));
        return rowHeight;
    }
    platform::PixelView DrawRow(DialogWindow& d, int32_t id, int32_t row) override {
        return drawRow ? drawRow(d, id, row) : platform::PixelView{};
    }
};

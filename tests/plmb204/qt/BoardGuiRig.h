#pragma once
#include "qt/frmMain.h"

#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedMessageBox.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace plmb204_test {

// Runs a test in its own empty current folder (where the program keeps
// Config.ini and looks for its default file) with scripted message boxes.
class BoardGuiTest : public ::testing::Test {
protected:
    BoardGuiTest() : app_(testsupport::QtTestApp()), previous_(QDir::currentPath())
    {
        QDir::setCurrent(folder_.path());
    }
    ~BoardGuiTest() override { QDir::setCurrent(previous_); }

    std::string Path(const std::string& name) const { return (folder_.path() + "/").toStdString() + name; }
    void WriteFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << text;
    }
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The texts of the message boxes shown so far.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes_.History()) texts.push_back(box.caption + ": " + box.text);
        return texts;
    }

    QApplication& app_;
    QString previous_;
    QTemporaryDir folder_;
    testsupport::ScriptedMessageBox boxes_;
};

}  // namespace plmb204_test

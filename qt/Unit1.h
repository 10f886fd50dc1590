// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Board.h"
#include "Drill.h"
#include "Random.h"

#include <QSize>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <string_view>

class QMoveEvent;
class QShowEvent;

namespace Ui {
class TForm1;
}

// The program's one window. It is the drill's board: the drill reads and
// replaces the texts of its controls by their object names, and names and
// describes them; the window puts that where its learner sees and hears it.
class TForm1 final : public QWidget, public drill::Board
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    std::string ReadText(std::string_view control) const override;
    void ReplaceText(std::string_view control, std::string text) override;
    void SetAccessibleName(std::string_view control, std::string name) override;
    void SetDescription(std::string_view control, std::string description) override;
    void SetToolTip(std::string_view control, std::string toolTip) override;
    void Announce(std::string text) override;

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    struct Control
    {
        QWidget *widget = nullptr;
        // The text the drill last wrote into a label or a button. A label may
        // show only the part of it that a screen can hold, and a desktop may
        // rewrite a button's text to give it a keyboard accelerator.
        std::string text;
    };

    void RegisterControls();
    void ConnectReturnKeys();
    void CreateAnnouncement();
    QWidget *Widget(std::string_view control) const;
    void FitToFrame();

    void FormCreate();

    std::unique_ptr<Ui::TForm1> ui;
    std::map<std::string, Control, std::less<>> controls;
    drill::EngineRandom randomSource;
    drill::Drill session;
    QWidget *announcement = nullptr;
    QSize outerSize;
    bool fittedToFrame = false;
};

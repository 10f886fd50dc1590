// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Board.h"
#include "Drill.h"
#include "Random.h"
#include "ui_Unit1.h"

#include <QString>
#include <QWidget>

#include <map>
#include <string>
#include <string_view>

class QLineEdit;
class QMoveEvent;
class QShowEvent;

// The program's one window. It is the drill's board: the drill reads and
// replaces the texts of its controls by their object names.
class TForm1 final : public QWidget, public drill::Board
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    std::string ReadText(std::string_view control) const override;
    void ReplaceText(std::string_view control, std::string text) override;

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // A control as the drill sees it, and what a replaced text must also
    // update so that tooltips and screen readers follow the exercises, the
    // marks and the level.
    struct Control
    {
        QWidget *widget = nullptr;
        // The text the drill last wrote into a label or a button. A label may
        // show only the part of it that a screen can hold, and a desktop may
        // rewrite a button's text to give it a keyboard accelerator.
        std::string text;
        // Exercise and result labels show their text as their tooltip too.
        bool toolTip = false;
        // The row's answer box: an exercise describes it, a mark names it.
        QLineEdit *answerBox = nullptr;
        // Goes before the text in the accessible name: the row's caption for a
        // mark, the word for the level.
        std::string_view caption;
    };

    void FitToFrame();
    void CheckRow(void (drill::Drill::*click)(), std::string_view button);
    // Tells a screen reader the result of what the learner did, wherever the focus is.
    void Announce(const QString &text);

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();

    Ui::TForm1 ui;
    std::map<std::string, Control, std::less<>> controls;
    drill::EngineRandom randomSource;
    drill::Drill session;
    QWidget *announcement = nullptr;
    bool fittedToFrame = false;
};

// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Board.h"
#include "Drill.h"
#include "Random.h"
#include "Room.h"

#include <QSize>
#include <QWidget>

#include <cstddef>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DigitsLabel;
class QMoveEvent;
class QResizeEvent;
class QScrollBar;
class QShowEvent;
class QWheelEvent;

namespace Ui {
class TForm1;
}

// The program's one window. It is the drill's board: the drill writes the
// texts of its controls by their object names, reads what the learner types
// into its boxes, and names and describes them; the window puts that where
// its learner sees and hears it.
class TForm1 final : public QWidget, public drill::Board
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    std::string ReadText(std::string_view control) const override;
    void ReplaceText(std::string_view control, std::string text) override;
    void MarkFirstDifference(std::optional<std::size_t> at) override;
    void SetAccessibleName(std::string_view control, std::string name) override;
    void SetDescription(std::string_view control, std::string description) override;
    void SetToolTip(std::string_view control, std::string toolTip) override;
    void Announce(std::string text) override;

    // Places the controls for the texts the drill last wrote, as the window
    // does after each of its deals and checks; for whatever drives the drill
    // on this board directly.
    void Relayout();
    // Where each control stands on the board as laid out for its texts,
    // before any scrolling, and the board's size.
    const drill::BoardLayout &BoardPlaces() const { return laid; }

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void RegisterControls();
    void ConnectReturnKeys();
    void CreateAnnouncement();
    QWidget *Widget(std::string_view control) const;
    void FitToFrame();
    void CreateScrollBars();
    QScrollBar *ScrollBar(Qt::Orientation orientation);
    static bool Shown(const QScrollBar *bar);
    void GrowToFit(int barWidth);
    void PlaceControls();
    void ShowInView(QWidget *focused);

    void FormCreate();

    std::unique_ptr<Ui::TForm1> ui;
    std::map<std::string, QWidget *, std::less<>> controls;
    drill::EngineRandom randomSource;
    drill::Drill session;
    QWidget *announcement = nullptr;
    // The layout's own places, as the window's font sizes its labels.
    drill::Places design{};
    // In the order of drill::Controls, as the places are.
    std::vector<QWidget *> boardWidgets;
    std::vector<std::pair<std::size_t, DigitsLabel *>> digitLabels;
    drill::BoardLayout laid;
    QScrollBar *verticalScroll = nullptr;
    QScrollBar *horizontalScroll = nullptr;
    // The room each bar takes beside the board.
    QSize bars;
    QSize laidFor;
    bool placing = false;
    QSize outerSize;
    bool fittedToFrame = false;
};

#include "views/grid_pane.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>

#include "gui/skinned_button.h"

namespace kanvista {
namespace {

// The stored values SB1 .. SB6 as fields of the layout.
std::array<std::int32_t*, kViewToggleCount> StoredStates(MainWindowLayout& main) {
  return {&main.SB1, &main.SB2, &main.SB3, &main.SB4, &main.SB5, &main.SB6};
}

}  // namespace

GridPane::GridPane(ChartSession& session, ButtonFaces& faces, const HoverWatch& watch)
    : session_(session) {
  setObjectName(QStringLiteral("P_Setka"));
  setMinimumHeight(150);
  QVBoxLayout* layout = Column(this);

  QWidget* toolBar = MakePanel("Panel11", this);
  toolBar->setFixedHeight(40);
  QHBoxLayout* bar = Row(toolBar, 4, 2);
  QWidget* zoomPanel = MakePanel("PanelErrorZoom", toolBar);
  zoomPanel->setAutoFillBackground(true);
  cbSetka_ = MakeList("CB_Setka",
                      {QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"),
                       QStringLiteral("300%"), QStringLiteral("500%"), QStringLiteral("1000%")},
                      2, zoomPanel);
  Row(zoomPanel, 3)->addWidget(cbSetka_);
  zoomPanel->setFixedHeight(31);
  bar->addWidget(zoomPanel);
  bar->addWidget(new SkinnedButton(faces, 7, toolBar));
  bar->addWidget(new SkinnedButton(faces, 8, toolBar));
  // Left to right: Im13, Im12, Im14, a separator, Im10, Im11, a separator, Im15.
  const auto add = [&](int index) {
    toggles_[std::size_t(index)] = new SkinnedButton(faces, 10 + index, toolBar);
    bar->addWidget(toggles_[std::size_t(index)]);
  };
  add(3);
  add(2);
  add(4);
  bar->addWidget(MakeSeparator(toolBar));
  add(0);
  add(1);
  bar->addWidget(MakeSeparator(toolBar));
  add(5);
  bar->addStretch(1);
  for (SkinnedButton* toggle : toggles_) {
    toggle->SetTag(kButtonOn);
    // The toggle switched its state when the mouse went down.
    connect(toggle, &SkinnedButton::clicked, this, [this, toggle] {
      toggle->ButtonRelease();
      // Not yet here: UpdateGridZoom and the repaint of PB_Setka, for Im15 also the preview
      // zoom, and the check that not all toggles are off (CheckViewToggles).
      emit TogglesChanged();
    });
  }
  layout->addWidget(toolBar);

  auto* pbSetka = MakePanel("PB_Setka");
  pbSetka->resize(0, 0);
  sbSetka_ = MakeScrollBox("SB_Setka", pbSetka, this);
  layout->addWidget(sbSetka_, 1);

  watch(toolBar, true);
  watch(sbSetka_->viewport(), true);
  session_.AddObserver(*this);
}

// Not yet here: the grid zoom (UpdateGridZoom) and the repaint of PB_Setka after a build.
void GridPane::ChartChanged(ChartChanges changes) {
  if (changes.Has(ChartChange::Picture)) {
    sbSetka_->horizontalScrollBar()->setValue(0);
    sbSetka_->verticalScrollBar()->setValue(0);
  }
}

ViewToggles GridPane::Toggles() const {
  ViewToggles toggles;
  for (int i = 0; i < kViewToggleCount; ++i)
    toggles.Set(kViewTogglesByButton[std::size_t(i)], toggles_[std::size_t(i)]->IsOn());
  return toggles;
}

void GridPane::EnsureTogglesOn() {
  for (const SkinnedButton* toggle : toggles_)
    if (toggle->IsOn()) return;
  for (SkinnedButton* toggle : toggles_) toggle->SetTag(kButtonOn);
}

void GridPane::CollectLayout(MainWindowLayout& main) const {
  main.CB_Setka = cbSetka_->currentIndex();
  const auto states = StoredStates(main);
  for (std::size_t i = 0; i < states.size(); ++i)
    *states[i] = toggles_[std::size_t(ButtonIndexOf(kViewTogglesByStoredValue[i]))]->Tag();
}

void GridPane::ApplyLayout(const MainWindowLayout& main) {
  cbSetka_->setCurrentIndex(main.CB_Setka);
  MainWindowLayout copy = main;
  const auto states = StoredStates(copy);
  for (std::size_t i = 0; i < states.size(); ++i)
    toggles_[std::size_t(ButtonIndexOf(kViewTogglesByStoredValue[i]))]->SetTag(*states[i]);
}

}  // namespace kanvista

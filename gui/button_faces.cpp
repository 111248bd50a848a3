/*
 * Cuts the pictures of the skinned buttons out of three strip images and hands them out by button
 * number and state. Build walks the face table, asks FaceRect where each face lies and stores the
 * copies in table order, so that one number finds both the record and its pictures. The registered
 * buttons are kept beside them, to be repainted after a build and to have their hovers reset
 * together.
 */
#include "gui/button_faces.h"

#include <algorithm>
#include <cassert>

#include "gui/button_state.h"
#include "gui/skinned_button.h"

namespace kanvista {
namespace {

// In SkinStrip order, as LayoutOf uses the enum value as the index. The sizes follow from the
// faces and their 1-pixel lines: 1 + 3 * 31 = 94 wide and 1 + 19 * 30 = 571 high for the first
// strip.
constexpr std::array<StripLayout, 3> kStrips = {{
    {"Image_ButW30H29", 94, 571, 19, 30, 29, true},
    {"Image_ButW21H21", 67, 45, 2, 21, 21, true},
    {"Image_ButW89H27", 602, 85, 6, 89, 27, false},
}};

constexpr int kWidePrintFace = 5;  // ButP06 "Настройка принтера"
constexpr int kWidePrintFaceWidth = 150;

using S = SkinStrip;
// The position in this table is the button's number less one: button 20 is ButM01, at index 19.
// Moving a row renumbers the buttons after it.
constexpr std::array<ButtonFaceRecord, kButtonFaceCount> kFaces = {{
    {S::ButW30H29, 0, "Im01", "main", "Открыть изображение", false},
    {S::ButW30H29, 1, "Im02", "main", "Сохранить изображение", false},
    {S::ButW30H29, 2, "Im03", "main", "Редактор таблицы цветов", false},
    {S::ButW30H29, 3, "Im04", "main", "Настройка", false},
    {S::ButW30H29, 4, "Im05", "main", "Калибровка", false},
    {S::ButW30H29, 5, "Im06", "main", "Экспорт предварительного просмотра", false},
    {S::ButW30H29, 6, "Im07", "main", "Экспорт", false},
    {S::ButW30H29, 7, "Im08", "main", "Печать", false},
    {S::ButW30H29, 8, "Im09", "main", "О программе", false},
    {S::ButW30H29, 9, "Im10", "main", "Обозначения схемы", true},
    {S::ButW30H29, 10, "Im11", "main", "Цвет клетки", true},
    {S::ButW30H29, 11, "Im12", "main", "Выделять 10 линию", true},
    {S::ButW30H29, 12, "Im13", "main", "Контур клетки", true},
    {S::ButW30H29, 13, "Im14", "main", "Центровые метки", true},
    {S::ButW30H29, 14, "Im15", "main", "Исключить цвет левой верхней клетки", true},
    {S::ButW30H29, 15, "Im16", "catalogue editor", "Добавить цвет", false},
    {S::ButW30H29, 16, "Im17", "catalogue editor", "Удалить цвет", false},
    {S::ButW30H29, 17, "Im18", "catalogue editor", "Копировать цвет", false},
    {S::ButW30H29, 18, "Im19", "main", "На весь экран", false},
    {S::ButW21H21, 0, "ButM01", "main", "Заменить цвет", false},
    {S::ButW21H21, 1, "ButM02", "main", "Заменить цвет на DMC", false},
    {S::ButW89H27, 0, "ButP01", "print dialog", "", false},
    {S::ButW89H27, 1, "ButP02", "print dialog", "", false},
    {S::ButW89H27, 2, "ButP03", "print dialog", "", false},
    {S::ButW89H27, 3, "ButP04", "print dialog", "", false},
    {S::ButW89H27, 4, "ButP05", "print dialog", "", false},
    {S::ButW89H27, 5, "ButP06", "print dialog", "", false},
}};

}  // namespace

const StripLayout& LayoutOf(SkinStrip strip) { return kStrips[std::size_t(strip)]; }

std::span<const ButtonFaceRecord, kButtonFaceCount> ButtonFaceTable() { return kFaces; }

const ButtonFaceRecord& FaceRecord(int number) {
  assert(number >= 1 && number <= kButtonFaceCount);
  return kFaces[std::size_t(number - 1)];
}

QRect FaceRect(SkinStrip strip, int cell, int state) {
  const StripLayout& layout = LayoutOf(strip);
  int width = layout.faceWidth;
  // The columns keep their step of 90, so the wide face has to be the last one: it starts at 1 + 5
  // * 90 = 451, and 150 pixels and a closing line end the strip at 602.
  if (strip == SkinStrip::ButW89H27 && cell == kWidePrintFace) width = kWidePrintFaceWidth;
  const int stepX = layout.faceWidth + 1;
  const int stepY = layout.faceHeight + 1;
  if (layout.statesSideBySide)
    return QRect(1 + stepX * state, 1 + stepY * cell, width, layout.faceHeight);
  // Column 2 in state 1 of the print strip starts at x = 1 + 90 * 2 = 181, y = 1 + 28 * 1 = 29.
  return QRect(1 + stepX * cell, 1 + stepY * state, width, layout.faceHeight);
}

void ButtonFaces::Build(const std::array<QImage, 3>& strips) {
  faces_.clear();
  faces_.reserve(kFaces.size());
  for (const ButtonFaceRecord& record : kFaces) {
    const QImage& strip = strips[std::size_t(record.strip)];
    ButtonFace face;
    for (int state = 0; state < 3; ++state)
      face.faces[std::size_t(state)] = strip.copy(FaceRect(record.strip, record.cell, state))
                                           .convertToFormat(QImage::Format_RGB32);
    faces_.push_back(std::move(face));
  }
  for (SkinnedButton* button : buttons_) button->update();
}

void ButtonFaces::Free() { faces_.clear(); }

// The pointer leads into faces_, so it must not be held across a Build or Free.
const QImage* ButtonFaces::Face(int number, int state) const {
  if (number < 1 || number > int(faces_.size()) || state < 0 || state > 2) return nullptr;
  return &faces_[std::size_t(number - 1)].faces[std::size_t(state)];
}

void ButtonFaces::Register(SkinnedButton* button) { buttons_.push_back(button); }

// The list holds plain pointers and owns none of them. A button has to leave it before it is
// destroyed, as Build and ResetButtonHovers call into each entry. A button registered twice is
// removed altogether.
void ButtonFaces::Unregister(SkinnedButton* button) {
  buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), button), buttons_.end());
}

void ButtonFaces::ResetButtonHovers() {
  for (SkinnedButton* button : buttons_)
    button->SetTag(StateAfterHoverReset(button->Tag(), button->IsViewToggle()));
}

void BuildButtonFaces(ButtonFaces& faces, const std::array<QImage, 3>& strips) {
  faces.Build(strips);
}

void FreeButtonFaces(ButtonFaces& faces) { faces.Free(); }

}  // namespace kanvista

#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <span>
#include <vector>

namespace kanvista {

class SkinnedButton;

enum class SkinStrip { ButW30H29, ButW21H21, ButW89H27 };

// One skin strip: faces separated by 1-pixel lines, starting 1 pixel in from the edge.
// The first two hold one button per row with its three states side by side; the third
// holds one button per column with its states one under the other.
struct StripLayout {
  const char* name;  // object name of the strip's picture in the hidden skin holder
  int width;
  int height;
  int faceCount;
  int faceWidth;
  int faceHeight;
  bool statesSideBySide;
};

const StripLayout& LayoutOf(SkinStrip strip);

// One of the 27 skinned buttons of the program, in the fixed face order.
struct ButtonFaceRecord {
  SkinStrip strip;
  int cell;            // row, or column in the third strip
  const char* button;  // object name
  const char* window;  // "main", "catalogue editor" or "print dialog"
  const char* hint;    // tooltip; empty for the print dialog, whose faces carry captions
  bool viewToggle;
};

constexpr int kButtonFaceCount = 27;
std::span<const ButtonFaceRecord, kButtonFaceCount> ButtonFaceTable();
// The record of a button by its 1-based number in the table.
const ButtonFaceRecord& FaceRecord(int number);

// Where face `state` (0 normal, 1 hover, 2 pressed) of `cell` lies in its strip. The sixth
// face of the print strip is 150 pixels wide.
QRect FaceRect(SkinStrip strip, int cell, int state);

struct ButtonFace {
  std::array<QImage, 3> faces;  // normal, hover, pressed
};

// The faces cut from the skin strips and the buttons bound to them. Owned by the main
// window; buttons of every window register here so that hovers can be reset everywhere.
class ButtonFaces {
 public:
  // Cuts the 27 faces out of the strips, given in SkinStrip order.
  void Build(const std::array<QImage, 3>& strips);
  void Free();
  bool Built() const { return !faces_.empty(); }

  // Face `state` (0..2) of button `number` (1-based); null before Build and after Free.
  const QImage* Face(int number, int state) const;

  void Register(SkinnedButton* button);
  void Unregister(SkinnedButton* button);
  const std::vector<SkinnedButton*>& Buttons() const { return buttons_; }

  // Every registered button that is not a switched-on toggle returns to normal.
  void ResetButtonHovers();

 private:
  std::vector<ButtonFace> faces_;
  std::vector<SkinnedButton*> buttons_;
};

void BuildButtonFaces(ButtonFaces& faces, const std::array<QImage, 3>& strips);
void FreeButtonFaces(ButtonFaces& faces);

}  // namespace kanvista

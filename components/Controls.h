#pragma once
// The controls a file component can be bound to. When bound, the component reads and writes the
// control directly and takes the control's modified flag as its own. The programs bind none;
// these interfaces are the least a memo or an image control has to offer for that.

#include <string>

#include "platform/Component.h"
#include "platform/StringList.h"

namespace scrivet::components {

class BoundControl : public platform::Component {
 public:
  using platform::Component::Component;
};

// The memo family: a multi-line text control.
class MemoControl : public BoundControl {
 public:
  using BoundControl::BoundControl;
  // Both throw platform errors (FileOpenError, InOutError).
  virtual void LoadLinesFromFile(const std::string& path) = 0;
  virtual void SaveLinesToFile(const std::string& path) = 0;
  virtual void ClearLines() = 0;
  virtual bool Modified() const = 0;
  virtual void SetModified(bool value) = 0;
};

// An image control showing one picture, which may hold a graphic.
class ImageControl : public BoundControl {
 public:
  using BoundControl::BoundControl;
  // Throws InvalidPictureError for data it cannot decode, other platform errors otherwise.
  virtual void LoadPictureFromFile(const std::string& path) = 0;
  virtual void SavePictureToFile(const std::string& path) = 0;
  // Leaves the picture without a graphic.
  virtual void ClearPicture() = 0;
  virtual bool HasGraphic() const = 0;
  // The modified flag of the graphic (only meaningful while there is one).
  virtual bool GraphicModified() const = 0;
  virtual void SetGraphicModified(bool value) = 0;
  // Dialog filter of every picture format the control can load.
  virtual std::string PictureFilter() const = 0;
};

// A memo that keeps its lines in memory; lines are saved as text with CR LF after each.
class Memo : public MemoControl {
 public:
  using MemoControl::MemoControl;

  platform::StringList& Lines() { return lines_; }
  const platform::StringList& Lines() const { return lines_; }

  void LoadLinesFromFile(const std::string& path) override;
  void SaveLinesToFile(const std::string& path) override;
  void ClearLines() override { lines_.Clear(); }
  bool Modified() const override { return modified_; }
  void SetModified(bool value) override { modified_ = value; }

 private:
  platform::StringList lines_;
  bool modified_ = false;
};

}  // namespace scrivet::components

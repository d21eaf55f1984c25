// A line edit made hidden whose font is applied only when it is shown.
#pragma once

#include "read_only_box.h"
#include "text_fit.h"

namespace tolmark {

// A box made hidden (the sign beside the entry line, which this program never shows): its
// text is laid out in its own font only when it is shown, so no face is loaded for it at
// start-up. Its font is set as for any control.
class HiddenBox : public ReadOnlyBox<FittedLineEdit> {
  public:
    using ReadOnlyBox::ReadOnlyBox;

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    bool fontPending_ = false;
};

}  // namespace tolmark

#include "timer/WindowHelpers.h"

namespace timer {

void MakeKeyTransparent(forms::Form& form) { form.SetKeyColor(kKeyColor); }

void KeepOnTop(forms::Form& form) { form.SetTopmost(true); }

void StartDrag(forms::Form& form) { form.StartDrag(); }

}  // namespace timer

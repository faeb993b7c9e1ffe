// A label whose text changes often without moving anything else.
#pragma once

class QLabel;

// Puts `label` in a holder that takes its place in the layout with the size
// the label asks for now; the label then fills the holder whatever its text.
// A new text repaints the label alone: no size hint changes, so neither the
// page nor the window is laid out again. `label` must be in a layout of its
// parent widget.
void keep_label_size(QLabel *label);

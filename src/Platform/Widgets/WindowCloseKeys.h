#pragma once

class QWidget;

// Close (Ctrl+W) and Escape close `window`, as they close a dialog. A key recorder at work claims
// the key first.
void closeWithCloseKeys(QWidget& window);

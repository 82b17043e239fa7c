#pragma once

#include <QImage>

// A picture in a format with full colour channels. Palette, 1-bit, grey and packed low-depth
// pictures become 32-bit ones (premultiplied when they carry transparency); 32- and 64-bit pictures
// come back as they are. Qt scales a palette picture smoothly by mapping the result back into its
// palette with dithering, which shows a flat screenshot as noise in other colours: pictures are
// kept in this form from the moment they are read.
QImage fullColourPicture(const QImage& picture);

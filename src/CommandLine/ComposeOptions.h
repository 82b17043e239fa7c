#pragma once

#include "CommandLine/ArgumentParser.h"
#include "Document/Document/CanvasSettings.h"
#include "Document/Element/StyleVocabulary.h"
#include "Document/Layout/CanvasArrangement.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QUuid>
#include <optional>

class CanvasDocument;

// The options that shape the canvas of compose, render and capture. Each `read…` function checks
// its options and throws CLIError without touching a document, so capture can check everything
// before the screenshot is taken; each `apply…` function reads and then changes the document.

// Where compose and capture start: the built-in canvas (1280 × 800, padding 56, gap 28, the
// default preset), never the new-canvas preferences.
CanvasSettings freshCommandSettings();

// `start` with --size or --canvas, --padding, --gap, --shadow/--no-shadow and --background applied.
CanvasSettings readCanvasOptions(const ParsedArguments& arguments, CanvasSettings start);
// Reads the canvas options over the document's settings (render) or fresh ones, and writes them in
// one assignment, even when no option was given.
void applyCanvasOptions(const ParsedArguments& arguments, CanvasDocument& document, bool isRender);
// A background word (none, transparent, clear, random) or a library preset by id, title or id
// suffix, into `settings`.
void applyBackgroundOption(const QString& value, CanvasSettings& settings);

// --crop as a unit rectangle of the picture.
std::optional<QRectF> readCropOption(const ParsedArguments& arguments);
std::optional<FramePreset> readFrameOption(const ParsedArguments& arguments);
// --radius, limited to the range the editor offers.
std::optional<double> readRadiusOption(const ParsedArguments& arguments);
// Everything `applyImageOptions` reads, checked.
void checkImageOptions(const ParsedArguments& arguments);
// Crop, frame and address, corner radius and shadow on the pictures just added, which then
// become the selection. A frame grows each picture's box for its chrome, as the editor's frame
// picker does, so the whole picture shows inside it.
void applyImageOptions(const ParsedArguments& arguments, CanvasDocument& document,
                       const QList<QUuid>& pictures);

std::optional<ImageLayout> readLayoutOption(const ParsedArguments& arguments);
// The named layout, or the automatic arrangement for two or more pictures.
void applyLayoutOption(const ParsedArguments& arguments, CanvasDocument& document, qsizetype pictureCount);

struct TextNoteOptions {
    enum class Position { top, center, bottom };
    QString text;
    std::optional<TextFontStyle> style;
    std::optional<SurfaceMaterial> material;
    std::optional<double> fontSize;
    std::optional<QColor> color;
    Position position = Position::top;
};
// Nothing when --text is absent or empty; the note's other options are then not read.
std::optional<TextNoteOptions> readTextNoteOptions(const ParsedArguments& arguments);
// Adds the note on one line (wrapped when wider than the room inside the padding), centred
// across the canvas at the top, centre or bottom. Its material goes through the editor's material
// switch, so glass without a style asked for turns the sticker style rounded.
void addTextNote(const TextNoteOptions& note, CanvasDocument& document);
void addTextNoteOption(const ParsedArguments& arguments, CanvasDocument& document);

// --fit, else false when --size or --canvas fixes the canvas, else true.
bool shouldFitCanvas(const ParsedArguments& arguments);

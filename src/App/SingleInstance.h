#pragma once

#include "App/LaunchRequest.h"

#include <optional>

class CanvasDocument;
class CaptureFlow;
class DocumentFiles;
class EditorWindow;
class ProgramBusService;

// A start that finds Vistrola running hands its request over and ends: 0 once taken, 1 with the
// running program's refusal on standard error. Nothing when this start is to run the editor itself
// (it now owns the program's name on the session bus, or there is no bus, or nobody answered).
std::optional<int> handOverToRunningProgram(ProgramBusService& bus, const LaunchRequest& request);

// What the running program does for later starts: a bare start brings the editor forward; files
// open as File > Open opens them (a canvas file replaces the canvas after the usual question,
// pictures are added to the open canvas) and files that were refused are named in a notice, as
// at a first start; a capture begins onto a new canvas.
void serveLaterStarts(ProgramBusService& bus, CanvasDocument& document, DocumentFiles& files,
                      CaptureFlow& flow, EditorWindow& editor);

#pragma once

class QThreadPool;

// The threads our own work runs on in the background: reading and decoding pictures, encoding and
// writing files, preparing what the canvas draws. Kept apart from Qt's shared pool, whose threads
// help the GUI thread draw (Qt splits large fills, conversions and drawn pictures over them and
// waits for the pieces): a long task of ours never queues ahead of a piece the window waits for.
// The application object's end waits for every task started before it; a task never waits for the
// GUI thread.
QThreadPool& workerThreads();

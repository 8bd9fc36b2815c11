#pragma once

// What came of a file command (load, save, save as).
enum class [[nodiscard]] FileResult {
    Done,
    // The user cancelled: a question or the file dialog.
    Cancelled,
    // The file could not be read or written, or was refused; the user has
    // been told why, and the open document is as it was.
    Failed,
};

// The answer to "save the changes first?" before they would be lost.
enum class [[nodiscard]] SaveAnswer {
    // Nothing was modified; nothing was asked.
    NothingToSave,
    // The user said yes and the document was saved.
    Saved,
    // The user said no: the changes may go.
    Discarded,
    // The user cancelled, or the save did not go through: keep what is open.
    Cancelled,
};

#pragma once

class AppContext;

// Writes the master document to its file, as the main window does each
// time it shows and after each catalogue command. A file that already holds
// exactly this content is left alone: a teacher with thousands of documents
// does not wait for an unchanged catalogue to reach the disk again.
// False when the write failed (the user has been told).
bool WriteMasterFile(AppContext& context);

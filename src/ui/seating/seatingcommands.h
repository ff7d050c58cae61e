#pragma once

class AppContext;
class QWidget;

// Registers the seating chart window for the gradebook editor's "Seating
// Chart" command.
void RegisterSeatingChart(AppContext& context, QWidget* owner);

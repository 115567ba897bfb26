#pragma once
// The fixed-width integer names that the custom widgets' properties and signals carry. Qt knows
// them only once registered: before that, setProperty on such a property fails and a queued or
// spied signal cannot carry its arguments.

void RegisterWidgetMetaTypes();

#pragma once

// Row macros of the field tables that several classes share (the suspension section,
// runfile/suspwheelsection.h; the rider profile, runfile/riderprofile.h). A table is a macro
// that applies one row macro per field, in the table's order; each class passes the row macros
// that make its declarations (a property, an accessor, a member, a record field) and
// JOL_FIELD_SKIPPED for the rows it lays out otherwise. moc expands these macros in a class, so
// the rows are the classes' properties and signals too.

#define JOL_FIELD_SKIPPED(name, Name)
#define JOL_TEXT_PROPERTY(name, Name) Q_PROPERTY(QString name READ name WRITE set##Name NOTIFY name##Changed)
#define JOL_CHANGE_SIGNAL(name, Name) void name##Changed();

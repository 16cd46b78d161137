#pragma once

class QSqlDatabase;

// Gives the Visit table's member number a collation no desk has, and drops
// its indexes: the file passes every check a restore makes, yet no desk can
// open its tables. False when the file could not be changed.
bool makeVisitsUnopenable(const QSqlDatabase &db);

#pragma once

// Every text of the safety copies that a user reads: the copies' folder and
// manifest, the report's lines about them, and the messages of
// `ludaro-cli restore`. Kept together so that they can join the program's
// catalogue of texts as they stand.

namespace ludaro::copy_texts {

// The folder of the copies inside the working folder, and a run's manifest.
inline constexpr const char* kCopiesFolder = "Ludaro-copias";
inline constexpr const char* kManifestFile = "Ludaro-copia.txt";

// The kind of run, the last word of a run folder's name.
inline constexpr const char* kImportRun = "importación";
inline constexpr const char* kExportRun = "exportación";
inline constexpr const char* kRestoreRun = "restauración";

// The manifest.
inline constexpr const char* kManifestTitle = "Copia de seguridad de Ludaro";
inline constexpr const char* kRunKey = "Ejecución";
inline constexpr const char* kDateKey = "Fecha";
inline constexpr const char* kVersionKey = "Versión";
inline constexpr const char* kXadeKey = "Carpeta de XADE";
inline constexpr const char* kConvocatoriaKey = "Convocatoria";
inline constexpr const char* kHtempKey = "Carpeta de trabajo";
inline constexpr const char* kFilesHeader = "Archivo\tTamaño\tSHA-256\tCarpeta de origen";
inline constexpr const char* kNotCopied = "No se pudo copiar";

inline constexpr const char* kManifestLine = ", línea ";
inline constexpr const char* kManifestBadLine = "no es una línea de la lista de archivos de la copia";

// Why a copy could not be made, in the report and the manifest.
inline constexpr const char* kFileUnreadable = "no se pudo leer el archivo";
inline constexpr const char* kOldRunNotDeleted = "no se pudo borrar esta copia antigua";
inline constexpr const char* kTooManyRunsInOneSecond = "ya hay demasiadas copias de este mismo segundo";

// The run's report.
inline constexpr const char* kReportSectionTitle = "Copia de seguridad";
inline constexpr const char* kReportFolder =
    "Antes de cambiarlos, esta ejecución copió los archivos que sustituye en esta carpeta:";
inline constexpr const char* kReportNothingCopied =
    "Esta ejecución no sustituyó ningún archivo que ya existiera, así que no hizo falta ninguna copia.";
inline constexpr const char* kReportFailed =
    "No se pudo hacer la copia de seguridad de estos archivos; la ejecución siguió sin ella:";
inline constexpr const char* kReportHowToRestore =
    "Para volver a dejarlos como estaban, vea la página de la ayuda \"Deshacer una importación o una exportación\".";
inline constexpr const char* kSummaryCopied = "Copia de seguridad";
inline constexpr const char* kSummaryNotCopied = "Archivos sin copia de seguridad";
inline constexpr const char* kCodingsDroppedTitle = "Codificaciones borradas";
inline constexpr const char* kCodingsDropped =
    "Al pulsar \"Cancelar\" en la pregunta de recuperación se borraron las codificaciones guardadas de estos cursos, "
    "que no son de esta convocatoria:";
inline constexpr const char* kCodingsDroppedInCopy =
    "Las codificaciones de otras convocatorias que guardaba CURSOST2.DBF se borraron, pero siguen en la copia de "
    "seguridad: puede recuperarlas restaurando esa copia.";
inline constexpr const char* kCodingsDroppedNoCopy =
    "Las codificaciones de otras convocatorias que guardaba CURSOST2.DBF se borraron, y no se pudo guardar una copia "
    "de ese archivo, así que no se pueden recuperar.";

// ludaro-cli restore.
inline constexpr const char* kNoCopies = "No hay copias de seguridad en ";
inline constexpr const char* kNoSuchCopy = "No existe la copia de seguridad ";
inline constexpr const char* kManifestMissing = "La copia no tiene su lista de archivos (";
inline constexpr const char* kCopyDamaged = "La copia no coincide con su lista de archivos: ";
inline constexpr const char* kCopyUnreadable = "No se puede leer la copia ";
inline constexpr const char* kRestoreInUse = "No se puede restaurar ";
inline constexpr const char* kRestoreInUseAfter =
    ": otro programa lo tiene abierto (cierre Horalia y vuelva a intentarlo); no se cambió nada";
inline constexpr const char* kRestoreNotPrepared = "No se pudo preparar la restauración; no se cambió nada: ";
inline constexpr const char* kRestored = "Restaurado: ";
inline constexpr const char* kUndoNotKept =
    "No se restauró nada: no se pudo guardar antes una copia de los archivos actuales. ";
inline constexpr const char* kRestoreHalfway =
    "La restauración se detuvo a medias; los archivos que había antes están en la copia ";
inline constexpr const char* kStateKept = "Los archivos que había antes de restaurar están en la copia ";

}  // namespace ludaro::copy_texts

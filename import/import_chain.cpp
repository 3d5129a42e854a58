#include "import/import_chain.h"

#include "import/crear_asignaciones.h"
#include "import/import_changes.h"
#include "import/import_tables.h"
#include "import/leer_aulas.h"
#include "import/leer_grupos.h"
#include "import/leer_materias.h"
#include "import/leer_profesores.h"
#include "import/leer_subgrupos.h"
#include "import/timetable_tables.h"

namespace ludaro {
namespace {

struct ImportStep {
  const char* name;
  void (*run)(ImportStepContext&);
  // The table compared with the previous import's once the step is done.
  const char* completes;
};

// Each step reads the tables the earlier ones wrote.
constexpr ImportStep kChain[] = {
    {"LeerGrupos", LeerGrupos, nullptr},
    {"LeerSubgrupos", LeerSubgrupos, kGruposTable},
    {"LeerMaterias", LeerMaterias, kMateriasTable},
    {"LeerProfesores", LeerProfesores, kProfesoresTable},
    {"LeerAulas", LeerAulas, kAulasTable},
    {"CrearAsignaciones", CrearAsignaciones, nullptr},
};

}  // namespace

void RunImportChain(ImportStepContext& context) {
  ImportChanges changes(context.htemp, context.log);
  for (const ImportStep& step : kChain) {
    context.log.StepStarted(step.name);
    step.run(context);
    if (step.completes) changes.TableDone(step.completes);
  }
}

}  // namespace ludaro

#include "app/cli/clioptions.h"

#include "filter/joblaunch.h"

namespace kova::cli {

namespace {

bool isOption(const std::string &argument)
{
    return argument.size() > 1 && argument.front() == '-';
}

} // namespace

CliOptions parseArguments(const std::vector<std::string> &arguments)
{
    CliOptions options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        if (optionsEnded || !isOption(*argument)) {
            files.push_back(*argument);
        } else if (*argument == "--") {
            optionsEnded = true;
        } else if (*argument == "--help" || *argument == "-h") {
            options.help = true;
        } else if (*argument == "--keywords" || *argument == "--ini") {
            std::string &file = *argument == "--keywords" ? options.keywordsFile : options.iniFile;
            if (std::next(argument) == arguments.end())
                throw UsageError("l'option " + *argument + " attend un nom de fichier");
            file = *++argument;
        } else {
            throw UsageError("option inconnue « " + *argument + " »");
        }
    }
    if (options.help)
        return options;
    if (!options.keywordsFile.empty() && !options.iniFile.empty())
        throw UsageError("--keywords et --ini ne vont pas ensemble");
    if (files.empty())
        throw UsageError("précisez un fichier source");
    if (files.size() > 2)
        throw UsageError("trop de fichiers : une source et une destination au plus");
    options.source = files[0];
    if (files.size() == 2)
        options.destination = files[1];
    return options;
}

std::string usageText()
{
    return "Usage : kovafilter-cli [OPTIONS] SOURCE [DESTINATION]\n"
           "\n"
           "Copie SOURCE dans DESTINATION ligne par ligne ; une ligne qui contient un\n"
           "mot-clé commence à ce mot-clé, ce qui le précède est coupé. Chaque ligne\n"
           "écrite finit par CR LF.\n"
           "\n"
           "Sans DESTINATION, le résultat va dans le dossier de la source, sous le nom\n"
           "de la source dont chaque « . » devient « _ », suivi de « "
           + std::string(kDefaultExtension) + " ». « - » désigne\n"
           "l'entrée standard (source) ou la sortie standard (destination) ; la source\n"
           "« - » sans destination écrit sur la sortie standard. Une destination égale\n"
           "à la source est remplacée par son texte filtré ; sinon la source n'est\n"
           "jamais modifiée.\n"
           "\n"
           "Options :\n"
           "  --keywords FICHIER  les mots-clés de FICHIER, un par ligne\n"
           "  --ini FICHIER       les mots-clés de la section KEYWORD du fichier de\n"
           "                      réglages FICHIER, lu sans être modifié\n"
           "  --help              affiche cette aide\n"
           "Sans option, les 26 mots-clés par défaut (\\TITRE;, \\ROUT:, ...).\n"
           "\n"
           "Code de sortie : 0 réussite, 1 erreur de fichier, 2 mauvais usage.\n";
}

} // namespace kova::cli

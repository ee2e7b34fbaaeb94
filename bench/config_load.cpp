// Loading the 35 configuration tables, scaled up, against a bare simdjson DOM parse of the
// same bytes. The summary line gives the ratio (target: loading at most 2x the bare parse).

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/cfg/tables.h"
#include "config/loader/config.h"
#include "config/runtime/json_document.h"
#include "platform/assets/text_asset.h"

namespace {

// Rows made for each table in kBigTables; each other table gets kSmallRows. With the 35 templates
// below, ten big and 25 small, the corpus comes to 10 x 10000 + 25 x 100 = 102500 rows.
constexpr int kBigRows = 10000;
constexpr int kSmallRows = 100;

// One row per table; "@" stands for the row number, which keeps map keys distinct.
const std::
    map<std::string_view, std::string_view>
        kTemplates =
            {
                {"cfg_monster",
                 R"({"id":@,"name":"Mossling","type":0,"modelid":"enemy_mossling","isResident":false,"hp":40,"speed":150,"atk":5,"fired":0,"iced":0,"elecd":0,"mass":1,"dropitem":[{"item_id":201,"item_num":1,"rand":100},{"item_id":101,"item_num":2,"rand":15}],"sp":0,"bufflist":[20001],"aniSpeed":1.0,"EmitInterval":0,"emitNum":0,"keywords":["melee","fire"]})"},
                {"cfg_upgradeinfo", R"({"id":@,"exp":120})"},
                {"cfg_item",
                 R"({"id":@,"cls":7,"name":"Ember Idol","modelid":"item_holy","iconid":"icon_holy","headtext":"Holy","desc":"Burns what it touches.","efctime":0,"noun":[1,2],"roleholy":1,"unlockcost":[{"item_id":101,"count":50}],"shopbuy":true,"attract":false,"quality":1,"price":[{"id":101,"num":30,"rand":0}],"effect":[{"$type":"PlayerAttr","attr":4,"type":1,"mul":10},{"$type":"Special","mid":2001,"objtype":2,"obj":7}],"shoptype":0,"holyskill":1,"holyelement":1,"skillstarcond":[{"type":3,"obj":2,"ext":0}],"showcond":[{"$type":"Cond","type":0,"obj":1,"ext":0},{"$type":"Opt","type":1},{"$type":"Cond","type":8,"obj":1,"ext":0}],"shopcondext":0})"},
                {"cfg_mapevent",
                 R"({"id":@,"cls":2,"monsterid":1001,"desc":"Rocks fall.","duration":10,"cooldown":30,"quantity":5,"ext":0,"dropitem":[{"item_id":101,"item_num":1,"rand":50}]})"},
                {"cfg_global",
                 R"({"role_max_lv":@,"time_limit_normal":600,"battle_shop_refresh_times":3})"},
                {"cfg_map",
                 R"({"id":@,"name":"Mirewood","degree":1,"upgrade":[{"minute":0,"frequency":2000,"enemies":[{"monsterid":1001,"minimum":10,"onceborn":3}],"bosses":[],"holydrop":[],"curdrop":[101],"holymod":[],"events":[{"type":2,"delay":20,"repeat":1,"chance":50}],"holyfix":[]}],"desc":"A damp forest.","bgm":"bgm_mirewood","textrue":"ground_mirewood","maxlevel":30,"minutes":10,"skillnum":6,"calcgoldX":1.5,"calcgoldN":2,"basegold":10,"calcexp":1.2,"calcholychip":[1,2],"calcpass":0.5,"mods_normal":"n","certainskill":false,"mapeffects":[{"$type":"MonsterAttr","attr":0,"type":1,"mul":20,"obj":4}]})"},
                {"cfg_mapindex",
                 R"({"id":@,"name":"Marsh","model":"m","maplist":[1,2,3],"dsc":"d"})"},
                {"cfg_role",
                 R"({"id":@,"name":"Athena","mainWeapon":1,"mainBullet":1,"isopen":true,"needunlock":false,"holylist":[7001],"abbr":"ath","desc":"d","star":[{"star":1,"cost":100,"dsc":"s","addeffect":[{"$type":"PlayerAttr","attr":1,"type":0,"mul":20}]}],"price":0,"hp":100,"atk":10.5,"movespeed":3,"growth":1,"duration":1,"magnet":2,"armor":0,"atkblood":0,"recover":1,"ability":"a","charge":1})"},
                {"cfg_luckydraw",
                 R"({"objid":@,"dsc":"d","type":1,"num_1":1,"weight_1":10,"num_2":2,"weight_2":5,"num_3":3,"weight_3":1,"holy_weight_mod":[1,2]})"},
                {"cfg_mission",
                 R"({"id":@,"name":"Hunter","type":10,"content":"Defeat {0} enemies","award":101,"taskKindAttr":[{"modelid_N":"1001","condition_N":1,"kind_coefficient":2,"weight":10}],"taskTimeAttr":[{"condition_X":60,"time_coefficient":1,"weight":5}],"weight":10})"},
                {"cfg_skillstar", R"({"lv":@,"exp":100,"upgradegold":50})"},
                {"cfg_buff",
                 R"({"id":@,"attachobj":1,"element":1,"model":"Burn","duration":3000,"interval":500,"layer":1,"onceactionlist":[],"bufflist":[{"$type":"BuffAttr","cls":2,"attr":1,"type":0,"mul":5,"mainbuffid":null}],"elementType":1,"mutexbufflist":[20003]})"},
                {"cfg_skilleffect",
                 R"({"id":@,"name":"Fire Orb","model":"skill_orb","belong":1,"inshop":true,"element":1,"shape":3,"star":[{"star":1,"dsc":"More orbs","addeffect":[{"$type":"EjectorAttr","attr":5,"type":0,"mul":1,"obj":1}]}],"upgrade":[{"lv":2,"dsc":"Faster","addeffect":[{"$type":"BulletAttr","attr":0,"type":1,"mul":10,"obj":1}]},{"lv":3,"dsc":"Wider","addeffect":[{"$type":"ShapeAttr","attr":13,"type":1,"mul":20,"shape":3}]}],"bulletlist":[1,2],"ejectorlist":[1],"ejectorlist2":[]})"},
                {"cfg_ejector",
                 R"({"id":@,"belongskillid":1,"element":1,"skillshape":3,"IsDurative":false,"modelid":"ej_orb","roleatkrecruit":1,"startspeed":8,"num":3,"cooldown":1000,"pointto":null,"atk":12,"followobj":0,"cross":1,"bounce":0,"area":1,"beatback":0.5,"accspeed":0,"duration":2.5,"critchance":0.1,"critmul":2,"atkblood":0})"},
                {"cfg_bullet",
                 R"({"id":@,"modelid":"bullet_orb","ispermanent":false,"element":1,"skillshape":3,"atk":10,"cross":1,"bounce":0,"area":1,"beatback":0.5,"accspeed":0,"duration":2,"critchance":0.05,"critmul":1.5,"atkblood":0})"},
                {"cfg_special", R"({"id":@,"prob":100,"needcounter":0,"limit":0,"bulletA":[1],"afterEffect":[{"$type":"ElementAttr","attr":8,"type":1,"mul":10,"element":1}],"AddPermanentStatus":0})"},
                {"cfg_activeskill",
                 R"({"id":@,"name":"Blast","model":"as_blast","cooldown":1500,"duration":0,"bulletlist":[1,2],"ejectorlist":[3]})"},
                {"cfg_godstatue",
                 R"({"id":@,"name":"Statue","randelement":[1,2,3],"dsc":"d","effects":[{"$type":"PlayerAttr","attr":5,"type":1,"mul":5}]})"},
                {"cfg_enemyname", R"({"id":"enemy_@","name":"Mossling"})"},
                {"cfg_elementname", R"({"id":@,"name":"Fire"})"},
                {"cfg_shapename", R"({"id":@,"name":"Ball"})"},
                {"cfg_levelname", R"({"id":@,"name":"Normal"})"},
                {"cfg_qualityname", R"({"id":@,"name":"Rare"})"},
                {"cfg_adreward", R"({"id":@,"dsc":"d","award":102,"onceTimes":1,"awardNum":5})"},
                {"cfg_goldenbox", R"({"type":101,"num_1":@,"weight_1":10})"},
                {"cfg_gametips", R"({"des":"Tip number @ of the battle."})"},
                {"cfg_lobbytips", R"({"des":"Tip number @ of the lobby."})"},
                {"cfg_dialog",
                 R"({"id":@,"dialog":[{"id":1,"role":1,"dsc":"Hello.","pos":0,"rolepos":3},{"id":2,"role":2,"dsc":"Hi.","pos":1,"rolepos":4}]})"},
                {"cfg_dialog_role", R"({"id":@,"name":"Athena","modelid":"role_athena"})"},
                {"cfg_noun", R"({"id":@,"noun":"Burn","explain":"Deals fire damage over time."})"},
                {"cfg_cardreward", R"({"type":1,"num_1":@,"weight_1":10})"},
                {"cfg_cardcrystal", R"({"num_1":@,"weight_1":10})"},
                {"cfg_blessingup", R"({"id":@,"totalstar":10,"blessingstar":2,"desc":"d"})"},
                {"cfg_bossgroup",
                 R"({"id":@,"name":"Bosses","BossList":[{"enemyid":3001,"num":1,"weight":10}]})"},
                {"cfg_status",
                 R"({"id":@,"type":1,"icon":"st_burn","buffid":20001,"emitterid":0,"permanent":false,"needCount":true,"needTimer":false,"TimerType":2,"SpecialID":2001})"},
};

// Tables that get kBigRows rows. The names are compared with Tables::kFileNames in TheCorpus, so a
// name spelled differently there has no effect and its table stays at kSmallRows.
const std::vector<std::string_view> kBigTables = {
    "cfg_monster", "cfg_item",    "cfg_skilleffect", "cfg_ejector", "cfg_bullet",
    "cfg_buff",    "cfg_special", "cfg_activeskill", "cfg_status",  "cfg_mission"};

// Repeats the template into the text of one JSON array, numbering rows from 0. Scaled with the
// template {"id":@} and 2 rows gives [{"id":0}, then a comma and a line break, then {"id":1}].
// Zero rows give an empty array.
std::string Scaled(std::string_view templ, int rows) {
    std::string out = "[";
    for (int row = 0; row < rows; ++row) {
        // The separator goes before each row but the first, because JSON allows no comma after the
        // last element.
        if (row > 0) {
            out += ",\n";
        }
        for (char c : templ) {
            // The replacement looks at single characters and knows nothing of JSON strings:
            // "enemy_@" becomes "enemy_7" in row 7, and a template can't hold a literal "@".
            if (c == '@') {
                out += std::to_string(row);
            } else {
                out += c;
            }
        }
    }
    return out + "]";
}

struct Corpus {
    // A deque builds each asset in place and doesn't move the earlier ones as it grows, so
    // TextAsset need not be movable and pointers to the elements stay good. BM_LoadTables hands
    // out such pointers.
    std::deque<Platform::TextAsset> assets;
    // Sum of the JSON text sizes, without the table names. It feeds the bytes-per-second figures
    // and the MB in the summary line.
    size_t bytes = 0;
};

// Builds the corpus on the first call and returns the same object afterwards, so the benchmarks
// all work on identical bytes. They call it before their timed loops, which keeps generating the
// text out of the measurements.
const Corpus& TheCorpus() {
    static const Corpus corpus = [] {
        Corpus built;
        for (std::string_view name : cfg::Tables::kFileNames) {
            bool big = std::find(kBigTables.begin(), kBigTables.end(), name) != kBigTables.end();
            // at() throws when a name in kFileNames has no template, so a table added there needs
            // a row in kTemplates too.
            std::string text = Scaled(kTemplates.at(name), big ? kBigRows : kSmallRows);
            // The size has to be read before the next line moves the text away.
            built.bytes += text.size();
            built.assets.emplace_back(std::string(name), std::move(text));
        }
        return built;
    }();
    return corpus;
}

// The baseline of the ratio. The parser and the documents live across iterations, so after the
// first pass simdjson can parse into buffers it already has, and the baseline is mostly free of
// allocation.
void BM_BareDomParse(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    simdjson::dom::parser parser;
    // One document per asset, since parsing into a document replaces what it held.
    std::vector<simdjson::dom::document> documents(corpus.assets.size());
    for (auto _ : state) {
        // Starting again at 0 pairs each asset with the same document in every iteration, so that
        // document's buffers already fit the text.
        size_t index = 0;
        for (const Platform::TextAsset& asset : corpus.assets) {
            auto root = parser.parse_into_document(documents[index++], asset.text().data(),
                                                   asset.text().size());
            // Using the error code gives the parse a visible result, which keeps the compiler from
            // dropping it.
            benchmark::DoNotOptimize(root.error());
        }
    }
    // One iteration goes through the whole corpus, so the bytes handled are iterations times
    // corpus size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.bytes));
}

// The two halves of a load: parsing into fresh documents, and building the registry from them.
void BM_ParseFreshDocuments(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    for (auto _ : state) {
        for (const Platform::TextAsset& asset : corpus.assets) {
            // The result is a temporary that goes at the end of the statement, so letting go of it
            // is timed along with the parse.
            benchmark::DoNotOptimize(cfg::JsonDocument::Parse(asset.name(), asset.text()));
        }
    }
}

// Parses everything before the timed loop, so that only constructing and destroying Tables is
// measured.
void BM_BuildRegistry(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    // std::less<> lets find take the string_view that Tables passes, without building a
    // std::string for each lookup.
    std::map<std::string, std::shared_ptr<const cfg::JsonDocument>, std::less<>> documents;
    for (const Platform::TextAsset& asset : corpus.assets) {
        documents[asset.name()] = cfg::JsonDocument::Parse(asset.name(), asset.text());
    }
    for (auto _ : state) {
        // The result of find is used unchecked: each name Tables asks for must be a key. The keys
        // are the names of the corpus assets, which were made from Tables::kFileNames.
        cfg::Tables tables([&](std::string_view name) { return documents.find(name)->second; });
        benchmark::DoNotOptimize(&tables);
    }
}

// Times a full load through Config::Init. The assets are attached once before the loop, so each
// iteration loads the same list again.
void BM_LoadTables(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    GamePlay::Setting::Config config;
    for (const Platform::TextAsset& asset : corpus.assets) {
        // jsonAssets takes pointers to non-const assets while the corpus is const. Nothing may
        // write through these pointers, because the other benchmarks read the same texts.
        config.jsonAssets.emplace_back(const_cast<Platform::TextAsset*>(&asset));
    }
    // Declared outside the loop so that the count of the last iteration is still there for the
    // counter below.
    size_t records = 0;
    for (auto _ : state) {
        config.Init();
        // Reset for each load, so the counter shows the records of one load and not a sum over all
        // iterations. The counting itself is inside the timed loop and so part of the reported
        // time.
        records = 0;
        for (const auto& table : GamePlay::Setting::Config::tables->AllTables()) {
            records += table->RecordCount();
        }
    }
    state.counters["records"] = static_cast<double>(records);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.bytes));
}

// Repetitions, so that the ratio can use each benchmark's fastest run (the one least disturbed
// by other work on the machine) as well as its median.
BENCHMARK(BM_BareDomParse)->Unit(benchmark::kMillisecond)->Repetitions(5);
// PrintRatio looks results up by these function names and prints them as milliseconds without
// converting, so renaming a benchmark or changing its unit means changing PrintRatio as well.
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ParseFreshDocuments)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BuildRegistry)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Keeps each benchmark's fastest repetition and its median (the median aggregate is all there
// is under --benchmark_report_aggregates_only), so that main can print both ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // The library calls this with batches of runs, which may hold single repetitions, aggregates
    // or both. The maps gather results across calls, and main reads them once all benchmarks have
    // finished.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // The bare function name leaves out suffixes such as "/repeats:5", so all repetitions
            // of a benchmark share one key.
            const std::string& name = run.run_name.function_name;
            // Wall time per iteration, in the unit the benchmark was registered with.
            double time = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration) {
                // The first repetition inserts its time; for later ones try_emplace leaves the
                // stored time alone and returns its slot, which is lowered only by a faster run.
                // Times of 12.0, 11.2 and 11.9 leave 11.2.
                auto [slot, added] = fastest.try_emplace(name, time);
                if (!added && time < slot->second) {
                    slot->second = time;
                }
            } else if (run.aggregate_name == "median") {
                // Other aggregates, such as mean and stddev, are passed over. With five
                // repetitions the median is the third fastest.
                median[name] = time;
            }
        }
        // The base class still prints the usual console table; without this call only the ratios
        // would appear.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> fastest;
    std::map<std::string, double> median;
};

// Prints each part only when both of its benchmarks have a time. A filter on the command line can
// leave one out, and with aggregates only the map of fastest times is empty; the part is then
// skipped and at() can't throw.
void PrintRatio(const char* which, const std::map<std::string, double>& times) {
    if (times.contains("BM_BareDomParse") && times.contains("BM_LoadTables")) {
        double parse = times.at("BM_BareDomParse");
        double load = times.at("BM_LoadTables");
        // Load divided by parse: 150 ms against 100 ms prints 1.50. The size is in units of 1e6
        // bytes.
        std::printf(
            "config load (%s): %.2f MB, %.1f ms; bare DOM parse %.1f ms; ratio %.2f (target <= "
            "2)\n",
            which, static_cast<double>(TheCorpus().bytes) / 1e6, load, parse, load / parse);
    }
    // These two are measured in runs of their own, so their times need not add up exactly to the
    // load time above.
    if (times.contains("BM_ParseFreshDocuments") && times.contains("BM_BuildRegistry")) {
        std::printf("  of which: parse into fresh documents %.1f ms, build the registry %.1f ms\n",
                    times.at("BM_ParseFreshDocuments"), times.at("BM_BuildRegistry"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Repetitions run in random order, so that a shifting load on the machine falls on the
    // bare parse and the load alike; a flag on the command line still overrides this.
    std::vector<char*> args(argv, argv + argc);
    // A named string, because args needs a pointer to writable characters that stays valid while
    // Initialize reads it.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // Placed right after the program name and ahead of the user's flags, since the last setting of
    // a flag wins.
    args.insert(args.begin() + 1, interleave.data());
    // Taken after the insertion so that it includes the extra flag. Initialize lowers it as it
    // removes the flags it recognises.
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("fastest", reporter.fastest);
    PrintRatio("median", reporter.median);
    benchmark::Shutdown();
    return 0;
}

# make run   - build, then run the quorvel runner on the bundled demo content
# make test  - install dependencies, build, run the shape checks and every test; then again
#              under ASan + UBSan
# make bench - build and run the benchmarks
# The builds are the presets of CMakePresets.json; warnings are errors here, as in CI
# (WERROR=OFF turns that off).
JOBS ?= $(shell nproc)
WERROR ?= ON
CONFIGURE = cmake --preset $(1) -DQUORVEL_WARNINGS_AS_ERRORS=$(WERROR) >/dev/null

.PHONY: deps build build-asan build-bench run check test test-normal test-asan bench format

deps:
	@scripts/install-deps.sh

build: deps
	@$(call CONFIGURE,default)
	@cmake --build --preset default -j $(JOBS)

build-asan: deps
	@$(call CONFIGURE,asan)
	@cmake --build --preset asan -j $(JOBS)

build-bench: deps
	@$(call CONFIGURE,bench)
	@cmake --build --preset bench -j $(JOBS)

run: build
	./build/app/quorvel run content/demo

test-normal: build
	ctest --preset default -j $(JOBS)

test-asan: build-asan
	ctest --preset asan -j $(JOBS)

# The shape of the code: the layer rule and the formatting.
check:
	@scripts/check-layers.sh
	@scripts/check-format.sh

test: check test-normal test-asan

bench: build-bench
	@for b in build-bench/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

# Two commands: `make run` builds and starts the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
# Looked up when a recipe runs, after `deps` may have installed ccache on a fresh machine.
LAUNCHER = $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Paths below the checkout hash as relative ones and the build folder stays out of the hash,
# so a clone in any folder reuses the cache of another.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: run test test-build soak build deps bench fuzz clean check-includes

deps:
	@sh scripts/install-deps

# The layer rules: a forbidden #include under src/ fails here, before anything builds.
check-includes:
	python3 tools/check_includes.py

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(LAUNCHER)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	cd $(RELEASE_DIR)/install && ./quorvane

test-build: deps check-includes
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(LAUNCHER)
	cmake --build $(TEST_DIR) -j $(JOBS)

test: test-build
	cd $(TEST_DIR) && ctest -j $(JOBS) --output-on-failure --timeout 300

# A century of computer play under the sanitizers, then a small game of two played to its end:
# long runs, so not part of `make test`. LONG_GAME takes bench_long_game's flags for the second.
SOAK_ENV := SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1
soak: test-build
	cd $(TEST_DIR)/tests && $(SOAK_ENV) ./quorvane_tests --gtest_also_run_disabled_tests \
	  --gtest_filter=LongGame.DISABLED_SoakCentury
	cd $(TEST_DIR)/tests && $(SOAK_ENV) LONG_GAME="$(LONG_GAME)" ./quorvane_tests --gtest_also_run_disabled_tests \
	  --gtest_filter=LongGame.DISABLED_WholeGameToItsEnd

bench: build
	@for b in $(RELEASE_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build

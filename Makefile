# The two commands a player and a developer need: `make play` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=
SANITIZE_FLAGS = -DCMAKE_BUILD_TYPE=Debug '-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1' -DHUSH_SANITIZE=ON -DHUSH_BENCH=OFF
PLAYTHROUGH_SEEDS ?= 1 2 3
SOAK_SECONDS ?= 1800
PREFIX ?= /usr/local

.PHONY: deps configure build dev install test play bench test-sanitize fuzz format check-format tidy \
  clean playthrough soak gallery web web-test web-serve

deps:
	@scripts/install-deps

configure:
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) --log-level=WARNING

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The build to edit with (build-dev/): after a change to a core header it recompiles and
# relinks the game quicker than `make build`; DEV_TARGET=all builds the tests too.
DEV_TARGET ?= hush
dev:
	@cmake -S . -B build-dev -G Ninja -DCMAKE_BUILD_TYPE=Release -DHUSH_UNITY=ON -DHUSH_DEV=ON --log-level=WARNING
	@cmake --build build-dev -j $(JOBS) --target $(DEV_TARGET)

# DESTDIR stages the tree (packaging); the game runs from wherever the prefix ends up.
install: deps
	@$(MAKE) --no-print-directory build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

test: deps
	@$(MAKE) --no-print-directory build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

test-sanitize: deps
	@$(MAKE) --no-print-directory build BUILD=build-sanitize CMAKE_FLAGS="$(SANITIZE_FLAGS)"
	@cd build-sanitize && UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp:print_suppressions=0 \
	  ctest -j $(JOBS) --output-on-failure --timeout 600

play: deps
	@$(MAKE) --no-print-directory build
	@BUILD=$(BUILD) scripts/play

# The bot plays every control mode at every world size with several seeds, from the mode's
# menu to the end panel (or the VR end scene).
playthrough: deps
	@$(MAKE) --no-print-directory build
	@scripts/playthrough --build $(BUILD) --mode all --world all \
	  $(foreach s,$(PLAYTHROUGH_SEEDS),--seed $(s))

# Random input on Level_1 at MAZE under the sanitizers for SOAK_SECONDS of run time.
soak: deps
	@$(MAKE) --no-print-directory configure BUILD=build-sanitize CMAKE_FLAGS="$(SANITIZE_FLAGS)"
	@cmake --build build-sanitize -j $(JOBS) --target hush
	@scripts/soak build-sanitize $(SOAK_SECONDS)

# Pictures of fixed views (menu, rooms, the ghost, a zombie, the end panel) and a contact sheet
# in $(BUILD)/gallery.
gallery: deps
	@$(MAKE) --no-print-directory build
	@scripts/gallery --build $(BUILD)

bench: deps
	@$(MAKE) --no-print-directory build
	@scripts/run-benchmarks $(BUILD)

fuzz: deps
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DHUSH_FUZZ=ON -DHUSH_TESTS=OFF -DHUSH_BENCH=OFF --log-level=WARNING
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers
	@scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

check-format:
	@scripts/check-format

# TIDY=all checks every source; by default only those changed since origin/main (all on main).
tidy: deps
	@JOBS=$(JOBS) scripts/tidy $(TIDY)

# The browser build (WebAssembly, Debian's Emscripten) in build-web; its libraries are built
# from Debian's source packages into build-web/deps once.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
# Emscripten's JavaScript tools find Debian's node modules (acorn) there, whichever node runs.
WEB_NODE_PATH = NODE_PATH=/usr/share/nodejs

web:
	@scripts/install-web-deps
	@JOBS=$(JOBS) scripts/web-deps $(WEB_BUILD)
	@$(WEB_NODE_PATH) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  --log-level=WARNING >/dev/null
	@$(WEB_NODE_PATH) cmake --build $(WEB_BUILD) -j $(JOBS) --target hush

# Serves the build on 127.0.0.1 and plays it in headless Chromium.
web-test: web
	@scripts/web-test $(WEB_BUILD)

# Serves the build to the local network, for a phone or headset to open.
web-serve: web
	@scripts/web-serve $(WEB_BUILD) $(WEB_PORT)

clean:
	rm -rf build build-dev build-sanitize build-fuzz build-tidy build-web

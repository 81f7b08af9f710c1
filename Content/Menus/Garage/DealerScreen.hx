import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;

/** The car dealer: the cars on sale, narrowed by tier, one of them in the showroom with its figures and price. **/
class DealerScreen extends Screen {
	static inline var ROW = 58;
	static inline var ROWS = 8;
	static inline var ALL_CARS = 0;
	/** Four tiers' buttons side by side across the list. **/
	static inline var FILTER_BUTTON = 58;
	/** The car on offer, framed from its front quarter at the farthest zoom, covers the stage from about 350 to 750
		pixels across: the list and the details stand clear on either side of it. **/
	static inline var LIST_WIDTH = 320;
	static inline var DETAILS_WIDTH = 240;
	static inline var DETAILS_X = 1024 - Ui.LEFT_X - DETAILS_WIDTH;
	/** The price at the right of an entry's second line, the facts in what is left of it. **/
	static inline var PRICE_WIDTH = 150;

	var selected = -1;
	var first = 0;
	/** The tier that the player chose, 0 for every tier; -1 keeps the filter that the game set. **/
	var tier = -1;
	var interfaceShown = true;

	public function new() super("menu_cardealer");

	@:keep public function ShowInterface():Void {
		interfaceShown = true;
		for (i in 0...numChildren)
			getChildAt(i).visible = true;
	}

	@:keep public function HideInterface():Void {
		interfaceShown = false;
		for (i in 0...numChildren)
			getChildAt(i).visible = false;
	}

	/** The showroom has finished turning the bought car to the front: the dealer shows it as the player's. **/
	@:keep public function finalizeBuyCar():Void {
		ShowInterface();
		refresh();
	}

	/** New prices have arrived. **/
	@:keep public function onCarSwitch():Void refresh();

	override public function open():Void {
		selected = -1;
		first = 0;
		final given:Dynamic = Natives.call.CBGGetCarDealerFilter();
		// A tier that the game asked for shows as chosen; a narrower filter, as of one bracket, as none.
		tier = given == null || Std.int(given.specificBracketID) != -1 || Std.int(given.specificCarID) != -1 ? -1
			: Std.int(given.requiredTier);
		super.open();
	}

	override function build():Void {
		final dealer:Dynamic = Natives.call.CBGetDealerCarData();
		final cars:Array<Dynamic> = dealer == null ? [] : dealer.arrCarIds;
		final owned = ownedCars();
		if (selected == -1 && cars.length > 0) {
			show(Std.int(cars[0].carId));
			return;
		}
		buildList(cars, owned);
		buildDetails(owned);
		if (!interfaceShown)
			HideInterface();
	}

	function buildList(cars:Array<Dynamic>, owned:Array<Int>):Void {
		final width = LIST_WIDTH;
		final rows = cars.length < 1 ? 1 : cars.length > ROWS ? ROWS : cars.length;
		final height = 150 + rows * ROW;
		final plate = panel(Ui.LEFT_X, Ui.TOP, width, height, "list");
		final inner = width - 2 * Ui.PAD;
		Ui.line(plate, "DEALER", Ui.PAD, 16, inner, Look.TEXT_LARGE, Look.ACCENT, true, "title");
		final tiers = tiersOnSale();
		final choices:Array<Int> = [ALL_CARS];
		for (t in tiers)
			choices.push(t);
		for (i in 0...choices.length) {
			final choice = choices[i];
			// With a single tier on sale, all cars are the cars of that tier.
			final chosen = choice == tier || (choice == ALL_CARS && tiers.length == 0);
			final button = new Button("btnTier" + choice, choice == ALL_CARS ? "ALL" : "T" + choice, () -> filter(choice),
				FILTER_BUTTON, 48, chosen ? Look.ACCENT : Look.INK_MUTED);
			Ui.put(plate, button, Ui.PAD + i * (FILTER_BUTTON + 8), 72);
		}
		if (first >= cars.length)
			first = 0;
		final shown = cars.slice(first, first + ROWS);
		for (i in 0...shown.length)
			entry(plate, Std.int(shown[i].carId), shown[i].hasDiscount == true, owned, 136 + i * ROW, inner);
		if (cars.length == 0)
			Ui.line(plate, "No car of this kind is on sale.", Ui.PAD, 140, inner, Look.TEXT, Look.INK_MUTED);
		if (cars.length > ROWS) {
			final more = new Button("btnMore", "MORE", () -> {
				first = first + ROWS >= cars.length ? 0 : first + ROWS;
				refresh();
			}, 160, 56);
			Ui.put(this, more, Ui.LEFT_X + width - 160, Ui.TOP + height + 12);
		}
	}

	function entry(plate:Sprite, carId:Int, discounted:Bool, owned:Array<Int>, y:Float, width:Float):Void {
		final car:Dynamic = Natives.call.CBGGetCarData(carId);
		final line = new Sprite();
		line.addChild(new Panel(width, ROW - 8, carId == selected ? Look.PANEL_RAISED : Look.PANEL, 1.0));
		final hit = new Sprite();
		hit.graphics.beginFill(0, 0);
		hit.graphics.drawRect(0, 0, width, ROW - 8);
		hit.graphics.endFill();
		hit.name = "hitzone";
		line.addChild(hit);
		line.addEventListener(flash.events.MouseEvent.CLICK, _ -> show(carId));
		Ui.put(plate, line, Ui.PAD, y, "car" + carId);
		Ui.line(line, Ui.carName(car.strBrand, car.strModel), 12, 6, width - 24, Look.TEXT_SMALL, carId == selected ? Look.ACCENT : Look.INK,
			true, "name");
		Ui.line(line, "T" + car.tier + "   " + car.HP + " HP", 12, 30, width - 32 - PRICE_WIDTH, Look.TEXT_SMALL, Look.INK_MUTED, false, "facts");
		// The price shares the second line with the facts, so that a long name keeps the whole first.
		final tag = owned.indexOf(carId) >= 0 ? "OWNED" : Ui.price(Std.int(car.price), Std.int(car.priceType));
		Ui.line(line, tag, width - 12 - PRICE_WIDTH, 30, PRICE_WIDTH, Look.TEXT_SMALL, owned.indexOf(carId) >= 0 ? Look.GOOD : discounted ? Look.BAD
			: Ui.priceColour(Std.int(car.priceType)), true, "price", "right");
	}

	function buildDetails(owned:Array<Int>):Void {
		if (selected == -1)
			return;
		final car:Dynamic = Natives.call.CBGGetCarData(selected);
		final plate = panel(DETAILS_X, Ui.TOP, DETAILS_WIDTH, 560, "details");
		final inner = DETAILS_WIDTH - 2 * Ui.PAD;
		Ui.line(plate, car.strBrand, Ui.PAD, 16, inner, Look.TEXT, Look.INK_MUTED, true, "brand");
		Ui.line(plate, car.strModel, Ui.PAD, 44, inner, Look.TEXT_LARGE, Look.INK, true, "model");
		Ui.line(plate, car.year + "   TIER " + car.tier + "   " + car.HP + " HP", Ui.PAD, 92, inner, Look.TEXT_SMALL, Look.ACCENT,
			true, "facts");
		Ui.line(plate, Ui.DRIVETRAINS[Std.int(car.drivetrain)], Ui.PAD, 120, inner, Look.TEXT_SMALL, Look.INK_MUTED, false,
			"drivetrain");
		ratings(plate, car, Ui.PAD, 156, inner);
		final priceType = Std.int(car.priceType);
		if (owned.indexOf(selected) >= 0) {
			Ui.line(plate, "IN YOUR GARAGE", Ui.PAD, 400, inner, Look.TEXT, Look.GOOD, true, "status");
			Ui.put(plate, new Button("btnToGarage", "GARAGE", () -> Natives.call.CBShowMenu(Garage.CAR_SELECT), inner), Ui.PAD,
				560 - Look.BUTTON_HEIGHT - Ui.PAD);
			return;
		}
		if (Std.int(car.price) != Std.int(car.oldPrice))
			Ui.line(plate, "WAS " + Ui.price(Std.int(car.oldPrice), priceType), Ui.PAD, 372, inner, Look.TEXT_SMALL, Look.INK_MUTED,
				false, "oldPrice");
		Ui.line(plate, Ui.price(Std.int(car.price), priceType), Ui.PAD, 398, inner, Look.TEXT_LARGE, Ui.priceColour(priceType),
			true, "price");
		final carId = selected;
		Ui.put(plate, new Button("btnBuy", "BUY", () -> buy(carId), inner), Ui.PAD, 560 - Look.BUTTON_HEIGHT - Ui.PAD);
	}

	function show(carId:Int):Void {
		selected = carId;
		Natives.call.CBCarDealerDisplayCar(carId);
		refresh();
	}

	function buy(carId:Int):Void {
		// A price that the player cannot pay opens the bar's pop-up and costs nothing.
		if (Natives.call.CBGBuyCar(carId) == 0)
			refresh();
	}

	function filter(choice:Int):Void {
		tier = choice;
		first = 0;
		selected = -1;
		Natives.call.CBSetCarDealerFilter({
			requiredTier: choice,
			requiredDrivetrain: 0,
			minYear: -1,
			maxYear: -1,
			minWeight: -1,
			maxWeight: -1,
			minHP: -1,
			maxHP: -1,
			brandID: 0,
			specificCarID: -1,
			specificBracketID: -1
		});
		refresh();
	}

	/** The tiers of the cars that the dealer may show, from the full car list. **/
	static function tiersOnSale():Array<Int> {
		Natives.call.CBSetCarListMode(ALL_CARS);
		Natives.call.CBResetFilter();
		final list:Dynamic = Natives.call.CBGetCarListData();
		final tiers:Array<Int> = [];
		if (list == null)
			return tiers;
		final cars:Array<Dynamic> = list.arrCars;
		for (car in cars) {
			final t = Std.int(car.nCarTier);
			if (t != ALL_CARS && tiers.indexOf(t) < 0)
				tiers.push(t);
		}
		// In increasing order, as the buttons show them.
		for (i in 1...tiers.length) {
			var j = i;
			while (j > 0 && tiers[j - 1] > tiers[j]) {
				final swap = tiers[j];
				tiers[j] = tiers[j - 1];
				tiers[j - 1] = swap;
				j--;
			}
		}
		return tiers.length > 1 ? tiers : [];
	}

	static function ownedCars():Array<Int> {
		final garage:Dynamic = Natives.call.CBGetPlayerCarsInGarage();
		final ids:Array<Int> = [];
		if (garage != null) {
			final slots:Array<Dynamic> = garage.arr;
			for (id in slots)
				ids.push(Std.int(id));
		}
		return ids;
	}
}

import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Shapes;

/** The paint shop: the paints of the car's make, tried on the car in the showroom, and the repaint that keeps one. **/
class PaintScreen extends Screen {
	static inline var SWATCH = 56;
	static inline var COLUMNS = 4;

	var shown = -1;
	var kept = -1;
	/** The car is not on the turntable yet. **/
	var waiting = false;
	var frames = 0;

	public function new() super("menu_car_color");

	/** The car stands in the showroom again; the screen shows its paints. **/
	@:keep public function onFocusIn():Void refresh();

	override public function open():Void {
		shown = -1;
		super.open();
	}

	/** A paint that was tried and not bought comes off the car. **/
	override public function close():Void {
		if (shown != -1 && shown != kept)
			Natives.call.CBPaint(kept);
		shown = -1;
		super.close();
	}

	override function build():Void {
		final menu:Dynamic = Natives.call.CBGetMenuCustomColor();
		final paints:Array<Dynamic> = menu == null ? null : menu.arr;
		final right = panel(Ui.RIGHT_X, Ui.TOP, Ui.RIGHT_WIDTH, 520, "paints");
		final inner = Ui.RIGHT_WIDTH - 2 * Ui.PAD;
		Ui.line(right, "PAINT", Ui.PAD, 18, inner, Look.TEXT_LARGE, Look.ACCENT, true, "title");
		waiting = paints == null;
		if (waiting) {
			Ui.line(right, "Your car is on its way.", Ui.PAD, 80, inner, Look.TEXT, Look.INK_MUTED);
			return;
		}
		kept = Std.int(menu.activeColorIdx);
		if (shown == -1)
			shown = kept;
		final gap = (inner - COLUMNS * SWATCH) / (COLUMNS - 1);
		for (i in 0...paints.length) {
			final paint:Dynamic = paints[i];
			final index = Std.int(paint.colorIdx);
			final colour = (Std.int(paint.redVal) << 16) | (Std.int(paint.greenVal) << 8) | Std.int(paint.blueVal);
			final swatch = swatchOf(colour, index == shown, index == kept);
			swatch.addEventListener(flash.events.MouseEvent.CLICK, _ -> tryPaint(index));
			Ui.put(right, swatch, Ui.PAD + (i % COLUMNS) * (SWATCH + gap), 80 + Std.int(i / COLUMNS) * (SWATCH + 20),
				"paint" + index);
		}
		final rows = Std.int((paints.length + COLUMNS - 1) / COLUMNS);
		final y = 80 + rows * (SWATCH + 20) + 10;
		final priceType = Std.int(menu.priceType);
		Ui.line(right, shown == kept ? "ON YOUR CAR" : "REPAINT", Ui.PAD, y, inner, Look.TEXT_SMALL, Look.INK_MUTED, false,
			"status");
		// The paint on the car costs nothing more: only a repaint has a price.
		Ui.line(right, shown == kept ? "" : Ui.price(Std.int(menu.price), priceType), Ui.PAD, y + 30, inner, Look.TEXT,
			Ui.priceColour(priceType), true, "price");
		final buy = new Button("btnBuyPaint", "BUY PAINT", buyPaint, inner);
		buy.enabled = shown != kept;
		Ui.put(right, buy, Ui.PAD, 520 - Look.BUTTON_HEIGHT - Ui.PAD);
	}

	override public function tick():Void {
		if (waiting && ++frames % Garage.FRAMES_PER_SECOND == 0)
			refresh();
	}

	function tryPaint(index:Int):Void {
		shown = index;
		Natives.call.CBPaint(index);
		refresh();
	}

	function buyPaint():Void {
		if (shown == kept)
			return;
		if (Natives.call.CBBuyPaint() == true)
			kept = shown;
		refresh();
	}

	static function swatchOf(colour:Int, chosen:Bool, onCar:Bool):Sprite {
		final swatch = new Sprite();
		if (chosen) {
			swatch.graphics.beginFill(Look.ACCENT);
			Shapes.roundRect(swatch.graphics, -5, -5, SWATCH + 10, SWATCH + 10, Look.CORNER);
			swatch.graphics.endFill();
		}
		swatch.graphics.beginFill(onCar ? Look.INK : Look.PANEL_RAISED);
		Shapes.roundRect(swatch.graphics, -2, -2, SWATCH + 4, SWATCH + 4, Look.CORNER);
		swatch.graphics.endFill();
		swatch.graphics.beginFill(colour);
		Shapes.roundRect(swatch.graphics, 2, 2, SWATCH - 4, SWATCH - 4, Look.CORNER - 2);
		swatch.graphics.endFill();
		return swatch;
	}
}

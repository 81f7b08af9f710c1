package kit;

import flash.display.Sprite;
import flash.events.MouseEvent;

/** A labelled plate that runs `onPress` when it is pressed and released on it. Its "hitzone" child takes the
	touches, so a tutorial can find it. **/
class Button extends Sprite {
	public var onPress:Void->Void;
	public var enabled(default, set):Bool = true;

	final plate:Panel;
	final hitzone = new Sprite();
	final label:Label;
	final colour:Int;

	public function new(name:String, text:String, ?onPress:Void->Void, ?width:Float, ?height:Float, ?colour:Int) {
		super();
		this.name = name;
		this.onPress = onPress;
		this.colour = colour == null ? Look.ACCENT : colour;
		final w = width == null ? Look.BUTTON_WIDTH : width;
		final h = height == null ? Look.BUTTON_HEIGHT : height;
		plate = new Panel(w, h, this.colour, 1.0);
		addChild(plate);
		// A margin on either side, a gap on a wide plate and less on a narrow one: a long label shrinks rather than
		// touch the plate's edges.
		final margin = Math.min(Look.GAP, w * 0.05);
		label = new Label(text, w - 2 * margin, Look.TEXT_LARGE, Look.INK_DARK, "center", true, true);
		label.x = margin;
		addChild(label);
		centreLabel(h);
		hitzone.name = "hitzone";
		hitzone.graphics.beginFill(0, 0);
		hitzone.graphics.drawRect(0, 0, w, h);
		hitzone.graphics.endFill();
		addChild(hitzone);
		addEventListener(MouseEvent.MOUSE_DOWN, _ -> if (enabled) plate.paint(Look.ACCENT_PRESSED, 1.0));
		addEventListener(MouseEvent.MOUSE_UP, _ -> plate.paint(this.colour, enabled ? 1.0 : 0.4));
		addEventListener(MouseEvent.MOUSE_OUT, _ -> plate.paint(this.colour, enabled ? 1.0 : 0.4));
		addEventListener(MouseEvent.CLICK, _ -> if (enabled && this.onPress != null) this.onPress());
	}

	public function setText(text:String):Void {
		label.text = text;
		centreLabel(plate.height);
	}

	/** A label made smaller to fit stays in the middle of the plate. **/
	function centreLabel(plateHeight:Float):Void
		label.y = (plateHeight - label.textHeight()) / 2;

	function set_enabled(value:Bool):Bool {
		enabled = value;
		plate.paint(colour, value ? 1.0 : 0.4);
		return value;
	}
}

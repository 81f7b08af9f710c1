import flash.display.Sprite;
import flash.events.MouseEvent;
import kit.Label;
import kit.Look;
import kit.Panel;

/** A button that is held: `onChange(true)` when a finger comes down on it, `onChange(false)` when that finger lifts
	or slides off. Each finger has its own, so that two can be held at once. **/
class HoldButton extends Sprite {
	public var held(default, null) = false;

	final plate:Panel;
	final onChange:Bool->Void;

	public function new(name:String, text:String, width:Float, height:Float, onChange:Bool->Void) {
		super();
		this.name = name;
		this.onChange = onChange;
		plate = new Panel(width, height, Look.PANEL_RAISED, 0.7);
		addChild(plate);
		final label = Text.label(text, width, Look.TEXT, Look.INK, "center", true);
		label.y = (height - Look.TEXT * 1.3) / 2;
		addChild(label);
		final hitzone = new Sprite();
		hitzone.name = "hitzone";
		hitzone.graphics.beginFill(0, 0);
		hitzone.graphics.drawRect(0, 0, width, height);
		hitzone.graphics.endFill();
		addChild(hitzone);
		addEventListener(MouseEvent.MOUSE_DOWN, _ -> set(true));
		addEventListener(MouseEvent.MOUSE_UP, _ -> set(false));
		addEventListener(MouseEvent.MOUSE_OUT, _ -> set(false));
	}

	/** Lets go without a finger lifting, as when the controls are hidden. **/
	public function release():Void set(false);

	function set(down:Bool):Void {
		if (down == held)
			return;
		held = down;
		plate.paint(down ? Look.ACCENT : Look.PANEL_RAISED, down ? 0.9 : 0.7);
		onChange(down);
	}
}

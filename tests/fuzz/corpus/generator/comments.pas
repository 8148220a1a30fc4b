unit Comments;
interface
{ a comment
  over lines with procedure Fake; inside
}
(* another
   style *)
type
  TKind = (kOne, kTwo);
  TRec = record
    A: Integer;
  end;
  TEvents = class(TPersistent)
  published
    property OnChange: TNotifyEvent read FOnChange write FOnChange;
    property OnClick;
  private
    FX: Integer; { } procedure Hidden;
  end;
  TForward = class;
  TMeta = class of TObject;
procedure register;
procedure Register;
implementation
